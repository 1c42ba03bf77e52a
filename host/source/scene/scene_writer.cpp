// Writes a Scene as scene-file blocks. Values at their defaults are left
// out, so a saved scene reads like a hand-written one.
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "host/blocks/tree.h"
#include "host/scene/scene_file.h"
#include "surface_blocks.h"

namespace host::scene {

using namespace vocabulary;
using blocks::Value;

namespace {

class SceneWriter {
 public:
  explicit SceneWriter(blocks::BlockWriter &writer) : w_(writer) {}

  void write(const Scene &scene) {
    leaf(kSceneVersion, {Value(kFormatVersion)});
    for (const ServerSlot &master : scene.masters()) writeServer(kServer, master);
    writeChannels(scene.channels(), 0);
    for (const auto &file : scene.objectFiles()) writeObjectFile(*file);
    // Each item's children, in scene order, gathered in one pass: asking
    // the scene for each item's first child would scan every item each time.
    for (const auto &item : scene.items()) {
      if (item->parent != LWITEM_NULL) children_[item->parent].push_back(item.get());
    }
    // Nested items are numbered depth first when read. Where the scene's
    // order is another (an item moved under one that comes after it), each
    // item is written at the top level, in order, naming its parent's
    // number: a reload must give every item the place, and so the id, it
    // had.
    if (nestingKeepsOrder(scene)) {
      for (const auto &item : scene.items()) {
        if (item->parent == LWITEM_NULL) writeItem(*item);
      }
      return;
    }
    children_.clear();
    std::unordered_map<LWItemID, std::uint32_t> numbers;
    for (const auto &item : scene.items()) {
      numbers.emplace(item->id, std::uint32_t(numbers.size() + 1));
    }
    for (const auto &item : scene.items()) {
      writeItem(*item, item->parent == LWITEM_NULL ? 0 : numbers.at(item->parent));
    }
  }

 private:
  void begin(LWID id) { w_.begin(id, tokenOf(id)); }
  void end() { w_.end(); }
  void leaf(LWID id, std::initializer_list<Value> values) {
    begin(id);
    for (const Value &value : values) w_.write(value);
    end();
  }
  void vec3(LWID id, const Vec3 &v) { leaf(id, {v[0], v[1], v[2]}); }
  void vec3Unless(LWID id, const Vec3 &v, const Vec3 &fallback) {
    if (v != fallback) vec3(id, v);
  }
  void numberUnless(LWID id, double value, double fallback) {
    if (value != fallback) leaf(id, {value});
  }
  void textUnless(LWID id, const std::string &text, const std::string &fallback) {
    if (text != fallback) leaf(id, {text});
  }

  void writeServer(LWID id, const ServerSlot &server) {
    begin(id);
    if (id == kServer) w_.write(server.className);
    w_.write(server.name);
    if (!server.enabled) leaf(kEnabled, {uint32_t{0}});
    writeData(server.data);
    end();
  }

  void writeData(const std::vector<blocks::Block> &data) {
    if (data.empty()) return;
    begin(kData);
    blocks::encodeBlocks(data, w_);
    end();
  }

  // Whether an envelope that the file keeps lies in the group or below it.
  static bool holdsEnvelopes(const Channels &channels, Handle group) {
    for (const auto &envelope : channels.envelopes()) {
      if (envelope->group == group && !envelope->ofParameter) return true;
    }
    for (const auto &child : channels.groups()) {
      if (child->parent == group && holdsEnvelopes(channels, child->handle)) return true;
    }
    return false;
  }

  // Groups exist for the channels in them: one holding none is not written,
  // so that a module making a group of its own at each load (as the global
  // graph does) does not make the file grow at every save.
  void writeChannels(const Channels &channels, Handle parent) {
    for (const auto &group : channels.groups()) {
      if (group->parent != parent || !holdsEnvelopes(channels, group->handle)) continue;
      begin(kChannelGroup);
      w_.write(group->name);
      writeChannels(channels, group->handle);
      end();
    }
    for (const auto &envelope : channels.envelopes()) {
      if (envelope->group != parent || envelope->ofParameter) continue;
      begin(kEnvelope);
      w_.write(envelope->name);
      for (const EnvelopeKey &key : envelope->keys) leaf(kKey, {key.time, key.value});
      end();
    }
  }

  void writeObjectFile(const ObjectFile &file) {
    begin(kObjectFile);
    w_.write(file.fileName);
    for (const Shape &shape : file.shapes)
      std::visit([this](const auto &s) { writeShape(s); }, shape);
    for (const VertexMap &map : file.mesh.vertexMaps) {
      if (map.type == LWVMAP_WGHT) writeWeightMap(map);
    }
    for (const auto &surface : file.surfaces) writeSurface(*surface);
    end();
  }

  void writeShape(const PlaneShape &plane) {
    const PlaneShape d;
    begin(kPlane);
    if (plane.width != d.width || plane.depth != d.depth) leaf(kSize, {plane.width, plane.depth});
    if (plane.segments != d.segments) {
      leaf(kSegments, {uint32_t(plane.segments[0]), uint32_t(plane.segments[1])});
    }
    writePlacement(plane.center, plane.surface);
    end();
  }

  void writeShape(const BoxShape &box) {
    const BoxShape d;
    begin(kBox);
    vec3Unless(kSize, box.size, d.size);
    if (box.segments != d.segments) {
      const auto [x, y, z] = box.segments;
      leaf(kSegments, {uint32_t(x), uint32_t(y), uint32_t(z)});
    }
    writePlacement(box.center, box.surface);
    end();
  }

  void writeShape(const SphereShape &sphere) {
    const SphereShape d;
    begin(kSphere);
    numberUnless(kRadius, sphere.radius, d.radius);
    if (sphere.sides != d.sides || sphere.bands != d.bands) {
      leaf(kSegments, {uint32_t(sphere.sides), uint32_t(sphere.bands)});
    }
    writePlacement(sphere.center, sphere.surface);
    end();
  }

  void writePlacement(const Vec3 &center, const std::string &surface) {
    vec3Unless(kCenter, center, Vec3{0, 0, 0});
    textUnless(kSurface, surface, kDefaultSurface);
  }

  // Points keep their single precision, so they are written as f32.
  void writeShape(const ExplicitShape &shape) {
    begin(kMesh);
    for (const Vec3f &p : shape.mesh.points) leaf(kPoint, {p[0], p[1], p[2]});
    for (const Polygon &polygon : shape.mesh.polygons) {
      begin(kPolygon);
      w_.write(polygon.surface);
      for (std::uint32_t v : polygon.vertices) w_.write(v);
      end();
    }
    end();
  }

  void writeShape(const ObjShape &shape) {
    begin(kObj);
    w_.write(shape.path);
    if (!shape.group.empty()) w_.write(shape.group);
    end();
  }

  void writeWeightMap(const VertexMap &map) {
    begin(kWeightMap);
    w_.write(map.name);
    for (const auto &[point, values] : map.pointValues) leaf(kPoint, {point, values.at(0)});
    for (const auto &[at, values] : map.polygonValues) {
      leaf(kPolygonPoint, {at.first, at.second, values.at(0)});
    }
    end();
  }

  void writeSurface(const Surface &surface) {
    const SurfaceChannels d;
    const SurfaceChannels &c = surface.channels;
    begin(kSurface);
    w_.write(surface.name);
    vec3Unless(kColor, c.color, d.color);
    for (const SurfaceNumberBlock &block : kSurfaceNumberBlocks) {
      numberUnless(block.id, c.*block.member, d.*block.member);
    }
    if (c.smoothing != d.smoothing) leaf(kSmoothing, {uint32_t(c.smoothing)});
    if (surface.nodes.enabled || !surface.nodes.data.empty()) {
      begin(kNodes);
      leaf(kEnabled, {uint32_t(surface.nodes.enabled)});
      writeData(surface.nodes.data);
      end();
    }
    for (const ServerSlot &shader : surface.shaders) writeServer(kShader, shader);
    end();
  }

  // Whether writing each item inside its parent reads back in the scene's order.
  bool nestingKeepsOrder(const Scene &scene) const {
    std::vector<const Item *> nested;
    nested.reserve(scene.items().size());
    std::vector<const Item *> stack;
    for (auto root = scene.items().rbegin(); root != scene.items().rend(); ++root) {
      if ((*root)->parent == LWITEM_NULL) stack.push_back(root->get());
    }
    while (!stack.empty()) {
      const Item *item = stack.back();
      stack.pop_back();
      nested.push_back(item);
      const auto children = children_.find(item->id);
      if (children == children_.end()) continue;
      for (auto child = children->second.rbegin(); child != children->second.rend(); ++child) {
        stack.push_back(*child);
      }
    }
    if (nested.size() != scene.items().size()) return false;
    for (size_t i = 0; i < nested.size(); ++i) {
      if (nested[i] != scene.items()[i].get()) return false;
    }
    return true;
  }

  // `parentNumber`: 0, or the parent's number, for an item written at the top level.
  void writeItem(const Item &item, std::uint32_t parentNumber = 0) {
    begin(item.type == ItemType::Light    ? kLight
          : item.type == ItemType::Camera ? kCamera
          : item.isNull()                 ? kNull
                                          : kObject);
    w_.write(item.name);
    if (parentNumber != 0) leaf(kParent, {parentNumber});
    if (!item.isNull() && item.type == ItemType::Object) leaf(kFile, {item.objectFile});
    if (item.type == ItemType::Light) writeLight(item.light);
    if (item.type == ItemType::Camera) writeCamera(item.camera);
    const Transform d;
    vec3Unless(kPosition, item.transform.position, d.position);
    vec3Unless(kRotation, item.transform.rotation, d.rotation);
    vec3Unless(kScale, item.transform.scale, d.scale);
    for (const std::string &comment : item.comments) leaf(kComment, {comment});
    for (const ServerSlot &server : item.servers) writeServer(kServer, server);
    const auto children = children_.find(item.id);
    if (children != children_.end()) {
      for (const Item *child : children->second) writeItem(*child);
    }
    end();
  }

  void writeLight(const Light &light) {
    const Light d;
    leaf(kLightType, {std::string(toString(light.type))});
    vec3Unless(kColor, light.color, d.color);
    numberUnless(kIntensity, light.intensity, d.intensity);
    numberUnless(kConeAngle, light.coneAngle, d.coneAngle);
    numberUnless(kEdgeAngle, light.edgeAngle, d.edgeAngle);
    if (light.falloff != d.falloff) leaf(kFalloff, {std::string(toString(light.falloff))});
    numberUnless(kRange, light.range, d.range);
  }

  void writeCamera(const Camera &camera) {
    leaf(kZoom, {camera.zoom});
    if (camera.aim) vec3(kAim, *camera.aim);
  }

  blocks::BlockWriter &w_;
  std::unordered_map<LWItemID, std::vector<const Item *>> children_;
};

}  // namespace

std::string writeScene(const Scene &scene, blocks::Encoding encoding) {
  auto writer = blocks::makeWriter(encoding);
  SceneWriter(*writer).write(scene);
  std::string bytes;
  if (!writer->finish(bytes)) {
    throw SceneError("cannot encode the scene: " + writer->error());
  }
  return bytes;
}

}  // namespace host::scene
