/*
 * Builds a Scene from a stream of blocks by walking it through cursor_ and dispatching each block
 * to a reader for its kind. Object files must appear before the items that load them, and a weight
 * map counts indices over the shapes already read. Points and polygons are counted across the
 * whole scene against the options' limits through spend. Each OBJ path is loaded once and cached
 * in objs_. Parent numbers are only collected while items are read and are resolved after the last
 * block, because a number may name an item written later.
 */
#include "scene_reader.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <unordered_set>

#include "host/blocks/text_writer.h"
#include "surface_blocks.h"

namespace host::scene {

using namespace vocabulary;

namespace {

bool isItemBlock(LWID id) {
  // Null, Light, Camera and Import start a nested item just as Object does.
  return id == kObject || id == kNull || id == kLight || id == kCamera || id == kImport;
}

std::string inQuotes(const std::string &text) {
  return "'" + text + "'";
}

// Scene files may come from Windows: both separators lead to the same file.
std::string resolvePath(const std::string &folder, const std::string &written) {
  // Example: folder "scenes" and "obj\a.obj" give "scenes/obj/a.obj". Absolute paths and an empty
  // folder return the written path with only its separators changed.
  std::string path = written;
  for (char &c : path) {
    if (c == '\\') c = '/';
  }
  std::filesystem::path p(path);
  if (p.is_absolute() || folder.empty()) return p.string();
  return (std::filesystem::path(folder) / p).string();
}

// The item name of an OBJ file's unnamed group: the file's name without folder
// and extension.
std::string stemOf(const std::string &written) {
  // Example: "models\chair.obj" gives "chair".
  std::string path = written;
  for (char &c : path) {
    if (c == '\\') c = '/';
  }
  return std::filesystem::path(path).stem().string();
}

}  // namespace

SceneReader::SceneReader(blocks::BlockReader &reader, const SceneReadOptions &options)
    : cursor_(reader, kBlocks), options_(options) {}

std::unique_ptr<Scene> SceneReader::read() {
  // A fresh scene is made on each call, and read hands its ownership to the caller.
  scene_ = std::make_unique<Scene>();
  for (;;) {
    const LWID id = cursor_.next({kSceneVersion, kServer, kChannelGroup, kEnvelope, kObjectFile,
                                  kObject, kNull, kLight, kCamera, kImport});
    // next returns 0 once no allowed block is left.
    if (id == 0) break;
    if (id == kSceneVersion) {
      readVersion();
    } else if (id == kServer) {
      // The place is taken before the block's values are read, so messages point at the block
      // itself.
      const std::string place = cursor_.where();
      scene_->masters().push_back(readServer(cursor_.text("the server's class")));
      scene_->masters().back().where = place;
    } else if (id == kChannelGroup) {
      readChannelGroup(0);
    } else if (id == kEnvelope) {
      readEnvelope(0);
    } else if (id == kObjectFile) {
      readObjectFile();
    } else {
      readItem(id, LWITEM_NULL);
    }
  }
  // This runs after the loop because a Parent number may name an item that was written after the
  // link.
  resolveParents();
  return std::move(scene_);
}

void SceneReader::readVersion() {
  const std::string place = cursor_.where();
  const std::uint32_t version = cursor_.count("the format version");
  // Only the exact version is accepted, whether it is older or newer.
  if (version != kFormatVersion) {
    cursor_.failAt(place, "this host reads version " + std::to_string(kFormatVersion) + ", found " +
                              std::to_string(version));
  }
  cursor_.endLeaf();
}

// Servers and shaders: the server name, then their switch and saved data.
ServerSlot SceneReader::readServer(std::string className) {
  // The class comes from the caller: top-level and item servers read it from the file, while
  // surface shaders pass "ShaderHandler". A repeated Enabled or Data block overwrites the earlier
  // one.
  ServerSlot server;
  server.className = std::move(className);
  server.name = cursor_.text("the server's name");
  while (const LWID id = cursor_.next({kEnabled, kData})) readServerBlock(server, id);
  cursor_.end();
  return server;
}

void SceneReader::readServerBlock(ServerSlot &server, LWID id) {
  if (id == kEnabled) {
    server.enabled = cursor_.flag("0 or 1");
    cursor_.endLeaf();
  } else {
    // Data captures the rest of its block, so it takes no endLeaf.
    server.data = cursor_.captureRest();
  }
}

void SceneReader::readChannelGroup(Handle parent) {
  // Groups nest by recursion, each passing its own handle down. Top-level groups and envelopes use
  // handle 0.
  ChannelGroup *group = scene_->channels().createGroup(cursor_.text("the group's name"), parent);
  while (const LWID id = cursor_.next({kChannelGroup, kEnvelope})) {
    if (id == kChannelGroup) {
      readChannelGroup(group->handle);
    } else {
      readEnvelope(group->handle);
    }
  }
  cursor_.end();
}

void SceneReader::readEnvelope(Handle group) {
  Envelope *envelope =
      scene_->channels().createEnvelope(cursor_.text("the envelope's name"), group);
  // Files list keys in time order, so each new key only has to come after
  // the last one; a file out of order costs a set of the times seen, never
  // a pass over every earlier key.
  std::vector<EnvelopeKey> keys;
  // Example: keys at 0, 1, 0.5. At 0.5 the set is filled with {0, 1}, 0.5 is added, and the sort
  // gives 0, 0.5, 1. A key equal to the last one also leaves ordered mode, and the set then
  // rejects it as a second key. Handles are given in file order, before sorting.
  std::unordered_set<double> times;
  bool inOrder = true;
  while (cursor_.next({kKey})) {
    const std::string place = cursor_.where();
    const double time = cursor_.number("the key's time");
    const double value = cursor_.number("the key's value");
    if (inOrder && !keys.empty() && time <= keys.back().time) {
      inOrder = false;
      times.reserve(keys.size() * 2);
      for (const EnvelopeKey &key : keys) times.insert(key.time);
    }
    if (!inOrder && !times.insert(time).second) {
      cursor_.failAt(place, "a second key at time " + blocks::formatValue(time));
    }
    keys.push_back(EnvelopeKey{newHandle(), time, value});
    cursor_.endLeaf();
  }
  cursor_.end();
  if (!inOrder) {
    std::sort(keys.begin(), keys.end(),
              [](const EnvelopeKey &a, const EnvelopeKey &b) { return a.time < b.time; });
  }
  envelope->keys = std::move(keys);
}

void SceneReader::readObjectFile() {
  const std::string place = cursor_.where();
  const std::string name = cursor_.text("the object file's name");
  // Object file names are unique across the scene, and surface names are unique within one file.
  if (scene_->objectFile(name))
    cursor_.failAt(place, "object file " + inQuotes(name) + " given twice");
  ObjectFile &file = scene_->addObjectFile(name);
  while (const LWID id = cursor_.next({kPlane, kBox, kSphere, kMesh, kObj, kWeightMap, kSurface})) {
    if (id == kWeightMap) {
      readWeightMap(file);
    } else if (id == kSurface) {
      const std::string at = cursor_.where();
      const std::string surfaceName = cursor_.text("the surface's name");
      if (file.findSurface(surfaceName)) {
        cursor_.failAt(at, "surface " + inQuotes(surfaceName) + " given twice");
      }
      readSurfaceSettings(scene_->addSurface(file, surfaceName));
    } else {
      readShape(file, id);
    }
  }
  cursor_.end();
  // This runs once the whole block is read, so it sees every shape and Surface block of the file.
  scene_->addMissingSurfaces(file);
}

void SceneReader::readShape(ObjectFile &file, LWID id) {
  // OBJ shapes add themselves because their mesh comes from the OBJ file rather than from these
  // blocks.
  const std::string place = cursor_.where();
  if (id == kPlane) {
    addShape(file, readPlane(place), place, id);
  } else if (id == kBox) {
    addShape(file, readBox(place), place, id);
  } else if (id == kSphere) {
    addShape(file, readSphere(place), place, id);
  } else if (id == kMesh) {
    addShape(file, readExplicitMesh(), place, id);
  } else {
    readObjShape(file);
  }
}

PlaneShape SceneReader::readPlane(const std::string &place) {
  PlaneShape plane;
  while (const LWID id = cursor_.next({kSize, kSegments, kCenter, kSurface})) {
    if (id == kSize) {
      plane.width = cursor_.number("2 numbers (width depth)");
      plane.depth = cursor_.number("2 numbers (width depth)");
    } else if (id == kSegments) {
      for (int &s : plane.segments) s = int(cursor_.count("2 counts (along X, along Z)"));
    } else if (id == kCenter) {
      plane.center = cursor_.vec3("3 numbers (x y z)");
    } else {
      plane.surface = cursor_.text("the surface's name");
    }
    cursor_.endLeaf();
  }
  cursor_.end();
  // A grid of sx by sz segments is charged (sx+1)(sz+1) points and sx·sz polygons. Example: 2 by 3
  // gives 12 points and 6 polygons. The charge happens before addShape, so the limit can fail
  // first.
  const auto [sx, sz] = plane.segments;
  spend(size_t(sx + 1) * size_t(sz + 1), size_t(sx) * size_t(sz), place, kPlane);
  return plane;
}

BoxShape SceneReader::readBox(const std::string &place) {
  BoxShape box;
  while (const LWID id = cursor_.next({kSize, kSegments, kCenter, kSurface})) {
    if (id == kSize) {
      box.size = cursor_.vec3("3 numbers (x y z)");
    } else if (id == kSegments) {
      for (int &s : box.segments) s = int(cursor_.count("3 counts (x y z)"));
    } else if (id == kCenter) {
      box.center = cursor_.vec3("3 numbers (x y z)");
    } else {
      box.surface = cursor_.text("the surface's name");
    }
    cursor_.endLeaf();
  }
  cursor_.end();
  // Each pair of opposite faces is charged as a grid. Example: segments 1, 1, 1 give 2·(4+4+4) =
  // 24 points and 6 polygons.
  const size_t sx = box.segments[0], sy = box.segments[1], sz = box.segments[2];
  spend(2 * ((sy + 1) * (sz + 1) + (sx + 1) * (sz + 1) + (sx + 1) * (sy + 1)),
        2 * (sy * sz + sx * sz + sx * sy), place, kBox);
  return box;
}

SphereShape SceneReader::readSphere(const std::string &place) {
  SphereShape sphere;
  while (const LWID id = cursor_.next({kRadius, kSegments, kCenter, kSurface})) {
    if (id == kRadius) {
      sphere.radius = cursor_.number("the radius");
    } else if (id == kSegments) {
      sphere.sides = int(cursor_.count("2 counts (sides bands)"));
      sphere.bands = int(cursor_.count("2 counts (sides bands)"));
    } else if (id == kCenter) {
      sphere.center = cursor_.vec3("3 numbers (x y z)");
    } else {
      sphere.surface = cursor_.text("the surface's name");
    }
    cursor_.endLeaf();
  }
  cursor_.end();
  // A sphere is charged 2 points plus sides·bands points, and sides·bands polygons. Example: 8
  // sides and 4 bands give 34 points and 32 polygons.
  const size_t sides = size_t(sphere.sides), bands = size_t(sphere.bands);
  spend(2 + sides * bands, sides * bands, place, kSphere);
  return sphere;
}

// Vertices may only name points given before them, so that a wrong index is
// reported on its own line.
ExplicitShape SceneReader::readExplicitMesh() {
  // Each point and polygon is charged before it is stored, so the scene limit can stop a long mesh
  // partway through. Coordinates are stored as float.
  ExplicitShape shape;
  Mesh &mesh = shape.mesh;
  while (const LWID id = cursor_.next({kPoint, kPolygon})) {
    if (id == kPoint) {
      spend(1, 0, cursor_.where(), kPoint);
      const Vec3 p = cursor_.vec3("3 numbers (x y z)");
      mesh.points.push_back({float(p[0]), float(p[1]), float(p[2])});
    } else {
      const std::string polygonPlace = cursor_.where();
      spend(0, 1, polygonPlace, kPolygon);
      Polygon &polygon = mesh.polygons.emplace_back();
      polygon.surface = cursor_.text("the surface's name, then the point numbers");
      while (cursor_.atValue()) {
        const std::string place = cursor_.where();
        const std::uint32_t point = cursor_.count("a point number");
        if (point >= mesh.points.size()) {
          cursor_.failAt(place, "point " + std::to_string(point) + " is not among the " +
                                    std::to_string(mesh.points.size()) + " points given before");
        }
        if (polygon.vertices.size() >= kMaxPolygonVertices) {
          cursor_.failAt(place, "more than " + std::to_string(kMaxPolygonVertices) + " vertices");
        }
        polygon.vertices.push_back(point);
      }
      // The vertex count is checked only after the whole list, so any empty or short list fails at
      // the polygon's start.
      if (polygon.vertices.size() < 3) {
        cursor_.failAt(polygonPlace, "a polygon needs at least 3 points");
      }
    }
    cursor_.endLeaf();
  }
  cursor_.end();
  return shape;
}

void SceneReader::readObjShape(ObjectFile &file) {
  const std::string place = cursor_.where();
  ObjShape shape;
  shape.path = cursor_.text("the OBJ file's path");
  // The group name is optional, and without it the lookup uses the group field's default.
  if (cursor_.atValue()) shape.group = cursor_.text("the group's name");
  cursor_.endLeaf();
  const ObjGroup *group = obj(shape.path, place, kObj).find(shape.group);
  if (!group) {
    cursor_.failIn(place, tokenOf(kObj),
                   "no group " + inQuotes(shape.group) + " in " + inQuotes(shape.path));
  }
  addLoadedShape(file, shape, group->mesh, place, kObj);
}

void SceneReader::addShape(ObjectFile &file, const Shape &shape, const std::string &place,
                           LWID id) {
  // Rejections from the object file come back as errors at the shape's token.
  try {
    file.addShape(shape);
  } catch (const std::invalid_argument &error) {
    cursor_.failIn(place, tokenOf(id), error.what());
  }
}

void SceneReader::addLoadedShape(ObjectFile &file, const Shape &shape, const Mesh &mesh,
                                 const std::string &place, LWID id) {
  // A loaded shape is charged the full point and polygon count of its group's mesh.
  spend(mesh.points.size(), mesh.polygons.size(), place, id);
  file.addLoadedShape(shape, mesh);
}

void SceneReader::spend(size_t points, size_t polygons, const std::string &place, LWID id) {
  // The totals run over the whole scene, not one file, and are compared after adding. Example:
  // with maxPoints 100 and 90 points spent, a 2 by 2 plane charges 9 and reaches 99. The next such
  // plane reaches 108 and fails.
  points_ += points;
  polygons_ += polygons;
  if (points_ > options_.maxPoints || polygons_ > options_.maxPolygons) {
    cursor_.failIn(place, tokenOf(id),
                   "the scene's meshes would exceed " + std::to_string(options_.maxPoints) +
                       " points or " + std::to_string(options_.maxPolygons) + " polygons");
  }
}

// Indices count over the whole mesh of the object file, so the shapes come
// first.
void SceneReader::readWeightMap(ObjectFile &file) {
  const std::string place = cursor_.where();
  const std::string name = cursor_.text("the weight map's name");
  if (file.mesh.findMap(LWVMAP_WGHT, name)) {
    cursor_.failAt(place, "weight map " + inQuotes(name) + " given twice");
  }
  VertexMap &map = file.mesh.map(LWVMAP_WGHT, name);
  // The point and polygon counts are taken once: the map's own entries add no geometry.
  const auto points = file.mesh.points.size();
  const auto &polygons = file.mesh.polygons;
  while (const LWID id = cursor_.next({kPoint, kPolygonPoint})) {
    const std::string at = cursor_.where();
    std::uint32_t polygon = 0;
    if (id == kPolygonPoint) {
      polygon = cursor_.count("a polygon number, a point number and a value");
      if (polygon >= polygons.size()) {
        cursor_.failAt(at, "polygon " + std::to_string(polygon) + " is not among the object's " +
                               std::to_string(polygons.size()) + " polygons");
      }
    }
    const std::uint32_t point = cursor_.count("a point number and a value");
    if (point >= points) {
      cursor_.failAt(at, "point " + std::to_string(point) + " is not among the object's " +
                             std::to_string(points) + " points");
    }
    const float value = float(cursor_.number("the value"));
    if (id == kPoint) {
      // Point sets a value for each point, and PolygonPoint sets one for each polygon corner,
      // keyed by (polygon, point). A later entry for the same key overwrites the earlier one.
      map.pointValues[point] = {value};
    } else {
      const auto &corners = polygons[polygon].vertices;
      if (std::find(corners.begin(), corners.end(), point) == corners.end()) {
        cursor_.failAt(at, "point " + std::to_string(point) + " is no vertex of polygon " +
                               std::to_string(polygon));
      }
      map.polygonValues[{polygon, point}] = {value};
    }
    cursor_.endLeaf();
  }
  cursor_.end();
}

void SceneReader::readSurfaceSettings(Surface &surface) {
  // Color and Smoothing are read directly. The other numeric ids are looked up in
  // kSurfaceNumberBlocks, which maps each id to a member of SurfaceChannels.
  SurfaceChannels &channels = surface.channels;
  for (;;) {
    const LWID id = cursor_.next({kColor,
                                  kLuminosity,
                                  kDiffuse,
                                  kSpecular,
                                  kGlossiness,
                                  kReflection,
                                  kTransparency,
                                  kRefractionIndex,
                                  kTranslucency,
                                  kBump,
                                  kColorHighlights,
                                  kColorFilter,
                                  kDiffuseSharpness,
                                  kAdditiveTransparency,
                                  kReflectionBlurring,
                                  kRefractionBlurring,
                                  kSmoothing,
                                  kSmoothingAngle,
                                  kNodes,
                                  kShader});
    if (id == 0) break;
    // Nodes and Shader read up to their own end, so they skip the shared endLeaf.
    if (id == kNodes) {
      surface.nodes.where = cursor_.where();
      readNodes(surface.nodes);
      continue;
    }
    if (id == kShader) {
      const std::string place = cursor_.where();
      surface.shaders.push_back(readServer("ShaderHandler"));
      surface.shaders.back().where = place;
      continue;
    }
    if (id == kColor) {
      channels.color = cursor_.vec3("3 numbers (red green blue)");
    } else if (id == kSmoothing) {
      channels.smoothing = cursor_.flag("0 or 1");
    } else {
      for (const SurfaceNumberBlock &block : kSurfaceNumberBlocks) {
        if (block.id == id) channels.*block.member = cursor_.number("a number");
      }
    }
    cursor_.endLeaf();
  }
  cursor_.end();
}

void SceneReader::readNodes(NodeEditorSlot &nodes) {
  // Reads the same way as a server's Enabled and Data blocks, but without a name.
  while (const LWID id = cursor_.next({kEnabled, kData})) {
    if (id == kEnabled) {
      nodes.enabled = cursor_.flag("0 or 1");
      cursor_.endLeaf();
    } else {
      nodes.data = cursor_.captureRest();
    }
  }
  cursor_.end();
}

void SceneReader::readItem(LWID id, LWItemID parent) {
  // Import is handled apart because it creates one item for each group of an OBJ file.
  if (id == kImport) {
    readImport(parent);
    return;
  }
  const std::string place = cursor_.where();
  std::string name = cursor_.text("the item's name");
  // Object and Null both become Object items. A Null may not take a File, and an Object must take
  // one.
  const ItemType type = id == kLight    ? ItemType::Light
                        : id == kCamera ? ItemType::Camera
                                        : ItemType::Object;
  Item *item = nullptr;
  try {
    item = &scene_->addItem(type, std::move(name), parent);
  } catch (const std::length_error &error) {
    cursor_.failAt(place, error.what());
  }
  // The loop reaches the item through its id rather than the pointer, since nested items are added
  // to the scene while it runs.
  const LWItemID itemId = item->id;
  for (;;) {
    const LWID nested = cursor_.next(
        {kPosition,  kRotation,  kScale,     kComment, kServer, kFile,  kLightType,   kColor,
         kIntensity, kConeAngle, kEdgeAngle, kFalloff, kRange,  kZoom,  kFieldOfView, kAim,
         kObject,    kNull,      kLight,     kCamera,  kImport, kParent});
    if (nested == 0) break;
    if (isItemBlock(nested)) {
      readItem(nested, itemId);
      continue;
    }
    if (nested == kParent) {
      // The current item's own parent is passed, so a Parent inside a nested item is rejected.
      readParent(itemId, parent);
      continue;
    }
    if ((id == kNull && nested == kFile) || !readItemBlock(*scene_->item(itemId), nested)) {
      cursor_.fail("not a block of " + std::string(tokenOf(id)) + " items");
    }
  }
  if (id == kObject && scene_->item(itemId)->objectFile.empty()) {
    cursor_.failAt(
        place, inQuotes(scene_->item(itemId)->name) + " loads no File (a null is written Null)");
  }
  cursor_.end();
}

// `Parent N`: the item's parent is the scene's Nth item. Saved scenes use it
// when the order of the scene's items is not the order nesting would give
// (an item moved under one that comes after it), so that a reload keeps the
// order, and with it every item's id.
void SceneReader::readParent(LWItemID item, LWItemID nestedIn) {
  // The number is stored unchecked and resolved only after every item exists.
  const std::string place = cursor_.where();
  if (nestedIn != LWITEM_NULL) {
    cursor_.fail(
        "an item written inside another has that one as its parent; Parent is for "
        "items at the top level");
  }
  // Items are read one after another and only top-level ones take a Parent,
  // so an earlier Parent of this item can only be the last one read.
  if (!parentLinks_.empty() && parentLinks_.back().item == item) {
    cursor_.fail("a second Parent for one item");
  }
  const std::uint32_t number =
      cursor_.count("the parent's place among the scene's items (1, 2, ...)");
  cursor_.endLeaf();
  parentLinks_.push_back({item, number, place});
}

void SceneReader::resolveParents() {
  const auto &items = scene_->items();
  for (const ParentLink &link : parentLinks_) {
    const std::string parent = "Parent " + std::to_string(link.number);
    // Numbers count from 1 in written order. Example: "Parent 3" in a scene of 2 items is out of
    // range.
    if (link.number == 0 || link.number > items.size()) {
      cursor_.failAt(link.place, parent + ": the scene has " + std::to_string(items.size()) +
                                     " items, numbered from 1 in the order they are written");
    }
    const Item &to = *items[link.number - 1];
    // Naming itself is caught here to give a clearer message. Deeper cycles are caught by
    // setParent.
    if (to.id == link.item)
      cursor_.failAt(link.place, parent + ": an item cannot be its own parent");
    try {
      scene_->setParent(link.item, to.id);
    } catch (const std::invalid_argument &) {
      cursor_.failAt(link.place, parent + " (" + inQuotes(to.name) +
                                     ") is below this item: an item cannot go under its own child");
    }
  }
}

// False for a block that items of this kind do not have.
bool SceneReader::readItemBlock(Item &item, LWID id) {
  // A Server reads up to its own end and returns before endLeaf. Position, rotation, scale and
  // comments are shared by all item types, and any other id goes to the reader for the item's
  // type.
  if (id == kServer) {
    const std::string place = cursor_.where();
    item.servers.push_back(readServer(cursor_.text("the server's class")));
    item.servers.back().where = place;
    return true;
  }
  if (id == kPosition) {
    item.transform.position = cursor_.vec3("3 numbers (x y z)");
  } else if (id == kRotation) {
    item.transform.rotation = cursor_.vec3("3 numbers (heading pitch bank, degrees)");
  } else if (id == kScale) {
    item.transform.scale = cursor_.vec3("3 numbers (x y z)");
  } else if (id == kComment) {
    item.comments.push_back(cursor_.text("the comment line"));
  } else if (!(item.type == ItemType::Object  ? readObjectBlock(item, id)
               : item.type == ItemType::Light ? readLightBlock(item, id)
                                              : readCameraBlock(item, id))) {
    return false;
  }
  cursor_.endLeaf();
  return true;
}

bool SceneReader::readObjectBlock(Item &item, LWID id) {
  if (id != kFile) return false;
  const std::string place = cursor_.where();
  // The object file must already exist, because object files come before the items that load them.
  const std::string file = cursor_.text("the object file's name");
  if (!scene_->objectFile(file)) {
    cursor_.failAt(place, "no ObjectFile " + inQuotes(file) +
                              " (object files come before the items that load them)");
  }
  scene_->setObjectFile(item, file);
  return true;
}

bool SceneReader::readLightBlock(Item &item, LWID id) {
  Light &light = item.light;
  if (id == kLightType) {
    const std::string place = cursor_.where();
    const std::string text = cursor_.text("the light's type");
    // Type and falloff are given as names and parsed. Names that do not parse are reported.
    const auto type = parseLightType(text);
    if (!type) {
      cursor_.failAt(place,
                     "expected Distant, Point, Spot, Linear or Area, found " + inQuotes(text));
    }
    light.type = *type;
  } else if (id == kColor) {
    light.color = cursor_.vec3("3 numbers (red green blue)");
  } else if (id == kIntensity) {
    light.intensity = cursor_.number("a number (1.0 is 100 %)");
  } else if (id == kConeAngle) {
    light.coneAngle = cursor_.number("an angle in degrees");
  } else if (id == kEdgeAngle) {
    light.edgeAngle = cursor_.number("an angle in degrees");
  } else if (id == kFalloff) {
    const std::string place = cursor_.where();
    const std::string text = cursor_.text("the light's falloff");
    const auto falloff = parseLightFalloff(text);
    if (!falloff) {
      cursor_.failAt(place,
                     "expected None, Linear, InverseDistance or InverseDistanceSquared, found " +
                         inQuotes(text));
    }
    light.falloff = *falloff;
  } else if (id == kRange) {
    const std::string place = cursor_.where();
    light.range = cursor_.number("the falloff's range in metres");
    // The test is written as !(range > 0) so that NaN is rejected as well as zero and negative
    // values.
    if (!(light.range > 0)) cursor_.failAt(place, "the falloff's range must be above 0");
  } else {
    return false;
  }
  return true;
}

bool SceneReader::readCameraBlock(Item &item, LWID id) {
  Camera &camera = item.camera;
  const std::string place = cursor_.where();
  if (id == kZoom) {
    camera.zoom = cursor_.number("the zoom factor");
    if (camera.zoom <= 0) cursor_.failAt(place, "the zoom factor must be above 0");
  } else if (id == kFieldOfView) {
    const double degrees = cursor_.number("the horizontal field of view in degrees");
    if (degrees <= 0 || degrees >= 180) {
      cursor_.failAt(place, "the field of view must lie between 0 and 180 degrees");
    }
    // A field of view is stored as a zoom, so Zoom and FieldOfView set the same value and the
    // later block wins.
    camera.zoom = Camera::zoomForFieldOfView(degrees);
  } else if (id == kAim) {
    camera.aim = cursor_.vec3("3 numbers (x y z)");
  } else {
    return false;
  }
  return true;
}

// Every group of the OBJ file becomes an object item loading an object file
// of its own; Surface blocks inside the import set the materials' channels.
void SceneReader::readImport(LWItemID parent) {
  // Object files are named after the path, or "path#group" for a named group. A file that already
  // exists, for example from a second import, is reused instead of being created again.
  const std::string place = cursor_.where();
  const std::string path = cursor_.text("the OBJ file's path");
  const ObjModel &model = obj(path, place, kImport);
  std::vector<std::string> files;
  for (const ObjGroup &group : model.groups) {
    const std::string fileName = group.name.empty() ? path : path + "#" + group.name;
    // The name is kept even for reused files, so files[i] stays aligned with model.groups[i] for
    // the items made at the end.
    files.push_back(fileName);
    if (scene_->objectFile(fileName)) continue;
    ObjectFile &file = scene_->addObjectFile(fileName);
    addLoadedShape(file, ObjShape{path, group.name}, group.mesh, place, kImport);
    scene_->addMissingSurfaces(file);
  }
  while (cursor_.next({kSurface})) {
    const std::string at = cursor_.where();
    const std::string material = cursor_.text("the material's name");
    Surface settings;
    readSurfaceSettings(settings);
    // A material's settings go to every group's file that has it, and it is an error only if no
    // file has it.
    bool found = false;
    for (const std::string &fileName : files) {
      if (Surface *surface = scene_->objectFile(fileName)->findSurface(material)) {
        surface->channels = settings.channels;
        surface->nodes = settings.nodes;
        surface->shaders = settings.shaders;
        found = true;
      }
    }
    if (!found) cursor_.failAt(at, "no material " + inQuotes(material) + " in " + inQuotes(path));
  }
  cursor_.end();
  // Items are added after the block ends, one per group in group order. An unnamed group takes the
  // path's stem as its name.
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string &groupName = model.groups[i].name;
    scene_->addObject(groupName.empty() ? stemOf(path) : groupName, files[i], parent);
  }
}

const ObjModel &SceneReader::obj(const std::string &path, const std::string &place, LWID id) {
  // OBJ loading can be switched off through allowExternalFiles.
  if (!options_.allowExternalFiles) {
    cursor_.failIn(place, tokenOf(id), "OBJ files are not read here (" + inQuotes(path) + ")");
  }
  // The cache is keyed by the written path, not the resolved one, so a repeated path is loaded
  // once and its warnings are added once.
  auto found = objs_.find(path);
  if (found != objs_.end()) return found->second;
  try {
    const ObjModel &model =
        objs_.emplace(path, loadObj(resolvePath(options_.baseFolder, path))).first->second;
    for (const std::string &warning : model.warnings) scene_->addLoadWarning(warning);
    return model;
  } catch (const SceneError &error) {
    cursor_.failIn(place, tokenOf(id), "cannot import " + inQuotes(path) + ": " + error.what());
  }
}

}  // namespace host::scene
