/*
 * Builds the report of whether the Tessaline global shading override reaches each object's
 * surfaces in one frame. ExplainedFrame builds a render scene, runs the render hooks'
 * before-render and before-frame steps and undoes them on destruction, and gives shading samples
 * on triangles. explainScene checks the master and its global graph, probes one polygon per object
 * surface, shades it through the surface's shaders to compare the record before and after the
 * override, and gathers selection verdicts, comment values and light groups. The block helpers
 * search saved plug-in data by token.
 */
#include "host/explain/explain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "../shading/block_io.h"
#include "explain_parts.h"
#include "host/nodes/node_system.h"
#include "host/nodes/root_node.h"
#include "host/nodes/sample_values.h"
#include "host/render/frame_hooks.h"
#include "host/shading/global_graph.h"
#include "host/shading/nodal_record.h"
#include "host/shading/sample_context.h"
#include "host/shading/scene_instances.h"
#include "host/shading/shader_record.h"
#include "host/shading/surface_graph.h"

namespace host::explain {
namespace {

// Server name that marks both the override master among the scene's masters and the override
// shader on a surface.
constexpr const char *kOverrideServer = "veskTessaline";

// The values a root input leaves in the shading record, read back from the
// record's own fields.
template <class Record>
std::vector<double> channel(const Record &r, shading::SurfaceInput input) {
  using In = shading::SurfaceInput;
  // Material packs the four shade triples and transparency into thirteen values, and
  // ColourOverride gives the colour then the percentage. Override has no field and yields an empty
  // vector, which shadeThroughOverride takes as not reported.
  switch (input) {
    case In::Colour:
      return {r.color[0], r.color[1], r.color[2]};
    case In::Diffuse:
      return {r.diffuse};
    case In::Luminosity:
      return {r.luminous};
    case In::Specular:
      return {r.specular};
    case In::Glossiness:
      return {r.roughness};  // shown as glossiness by the caller
    case In::Reflection:
      return {r.mirror};
    case In::Transparency:
      return {r.transparency};
    case In::RefractionIndex:
      return {r.eta};
    case In::Translucency:
      return {r.translucency};
    case In::Normal:
      return {r.wNorm[0], r.wNorm[1], r.wNorm[2]};
    case In::ColourHighlights:
      return {r.colorHL};
    case In::ColourFilter:
      return {r.colorFL};
    case In::DiffuseSharpness:
      return {r.difSharpness};
    case In::AdditiveTransparency:
      return {r.addTransparency};
    case In::ReflectionBlurring:
      return {r.reflectionBlur};
    case In::RefractionBlurring:
      return {r.refractionBlur};
    case In::DiffuseShading:
      return {r.diffuseShade[0], r.diffuseShade[1], r.diffuseShade[2]};
    case In::SpecularShading:
      return {r.specularShade[0], r.specularShade[1], r.specularShade[2]};
    case In::ReflectionShading:
      return {r.reflectionShade[0], r.reflectionShade[1], r.reflectionShade[2]};
    case In::RefractionShading:
      return {r.refractionShade[0], r.refractionShade[1], r.refractionShade[2]};
    case In::ColourOverride:
      return {r.replacement_color[0], r.replacement_color[1], r.replacement_color[2],
              r.replacement_percentage};
    case In::Material:
      return {r.diffuseShade[0],    r.diffuseShade[1],    r.diffuseShade[2],
              r.specularShade[0],   r.specularShade[1],   r.specularShade[2],
              r.reflectionShade[0], r.reflectionShade[1], r.reflectionShade[2],
              r.refractionShade[0], r.refractionShade[1], r.refractionShade[2],
              r.transparency};
    case In::Override:
      break;
  }
  return {};
}

// Every channel of the record, by root input; roughness turned back into
// the glossiness the user connects.
std::vector<std::vector<double>> channels(const shading::ShaderRecord &record) {
  std::vector<std::vector<double>> values(shading::kSurfaceInputCount);
  record.visit([&](const auto &r) {
    for (std::size_t i = 0; i < shading::kSurfaceInputCount; ++i) {
      values[i] = channel(r, shading::SurfaceInput(i));
    }
  });
  auto &gloss = values[std::size_t(shading::SurfaceInput::Glossiness)];
  // The record stores roughness and glossiness is its reciprocal: roughness 0.25 shows as 4, and a
  // roughness of zero or below shows as 0 instead of being divided by.
  gloss[0] = gloss[0] > 0 ? 1.0 / gloss[0] : 0.0;
  return values;
}

// Compares only the common length with a fixed 1e-9 tolerance, so vectors of different sizes
// differ only if a shared index does.
bool differs(const std::vector<double> &a, const std::vector<double> &b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (std::fabs(a[i] - b[i]) > 1e-9) return true;
  }
  return false;
}

const scene::ServerSlot *overrideMaster(const scene::Scene &scene) {
  for (const scene::ServerSlot &slot : scene.masters()) {
    if (slot.name == kOverrideServer) return &slot;
  }
  return nullptr;
}

std::vector<blocks::Block> masterData(const scene::ServerSlot &slot) {
  std::vector<blocks::Block> data = slot.data;
  // Prefers what the live master instance saves now over the slot's stored blocks; if save returns
  // anything non-empty, the stored blocks are kept.
  if (shading::MasterInstance *master = shading::SceneInstances::instance().master(slot)) {
    std::vector<blocks::Block> saved;
    if (master->save(saved).empty()) data = std::move(saved);
  }
  return data;
}

// Why the override cannot reach any surface; "" when it may.
std::string sceneWideReason(const Report &report) {
  // The checks run in order and the first failing one is the reason, so a missing master hides any
  // later cause.
  if (!report.master) return "the scene has no Tessaline master";
  if (!report.masterEnabled) return "the Tessaline master is switched off";
  if (!report.shadingEnabled) return "\"Global Shading Enabled\" is off on the master";
  if (report.graph.empty()) return "the scene has no global graph";
  if (report.rootInputs.empty()) return "nothing is connected to the global graph's root";
  return {};
}

// The surface's enabled shaders that have an instance, in order, each with
// whether it is the override's.
std::vector<std::pair<const shading::ShaderInstance *, bool>> enabledShaders(
    const scene::Surface &surface) {
  std::vector<std::pair<const shading::ShaderInstance *, bool>> shaders;
  for (const scene::ServerSlot &slot : surface.shaders) {
    // Disabled slots and slots with no live instance are left out, so the first and last override
    // shaders found later index only shaders that actually run.
    if (!slot.enabled) continue;
    if (const shading::ShaderInstance *shader = shading::SceneInstances::instance().shader(slot)) {
      shaders.emplace_back(shader, slot.name == kOverrideServer);
    }
  }
  return shaders;
}

// Looks at every slot, enabled or not, so a surface whose override is switched off gets that
// reason rather than the missing-shader one.
bool carriesOverride(const scene::Surface &surface) {
  return std::any_of(surface.shaders.begin(), surface.shaders.end(),
                     [](const scene::ServerSlot &slot) { return slot.name == kOverrideServer; });
}

// Why the override does not reach this sample of the surface; "" when it
// does.
std::string surfaceReason(const ExplainedFrame &frame, const nodes::NodeEditor &graph,
                          const scene::Surface &surface, const shading::Sample &sample,
                          bool overrideEnabled) {
  if (!carriesOverride(surface)) return "the surface does not carry the veskTessaline shader";
  if (!overrideEnabled) return "the surface's veskTessaline shader is switched off";
  if (const nodes::Input *override = graph.root().input("Override");
      override && override->isConnected()) {
    // The Override input is evaluated at this sample; only a set value whose first component is
    // exactly 0 blocks, so an unset or unconnected input lets the override through.
    const nodes::TypedValue on = evaluateAt(frame, sample, *override->source());
    if (on.isSet() && on.component(0) == 0) return "the global graph's Override input is 0 here";
  }
  return {};
}

// Shades the sample as the renderer does, up to the surface's last
// veskTessaline shader: the record filled, the surface's own graph applied,
// its shaders run in order; what the override changed is the record just
// before its first shader against the record after its last.
void shadeThroughOverride(const ExplainedFrame &frame, const nodes::NodeEditor &graph,
                          const scene::Surface &surface, const shading::Sample &sample,
                          const std::string &sceneReason, SurfaceReport &out) {
  const auto shaders = enabledShaders(surface);
  const auto first = std::find_if(shaders.begin(), shaders.end(),
                                  [](const auto &shader) { return shader.second; });
  if (!sceneReason.empty()) {
    out.why = sceneReason;
    return;
  }
  // first != shaders.end() tells surfaceReason whether any enabled veskTessaline shader exists.
  out.why = surfaceReason(frame, graph, surface, sample, first != shaders.end());
  if (!out.why.empty()) return;
  // last is a reverse iterator, so last.base() points just past the last override shader; the loop
  // below stops there and later shaders are not run.
  const auto last = std::find_if(shaders.rbegin(), shaders.rend(),
                                 [](const auto &shader) { return shader.second; });
  shading::ShaderRecord record(frame.layout());
  std::vector<std::vector<double>> before;
  {
    // Filling the record and every shader run happen inside this scope holding the frame's
    // context; the block ends it before the record is read back.
    shading::SampleContextScope scope(frame.context());
    frame.shading().fillForShaders(sample, record);
    for (auto shader = shaders.begin(); shader != last.base(); ++shader) {
      // before is taken just ahead of the first override shader, so shaders that run earlier count
      // as the surface's own state and are not reported as the override's change.
      if (shader == first) before = channels(record);
      nodes::SampleValues values(shading::hostLightQueries());
      shader->first->evaluate(record.access());
    }
  }
  const auto after = channels(record);
  const auto &names = shading::surfaceRootChannels();
  for (std::size_t i = 0; i < shading::kSurfaceInputCount; ++i) {
    const nodes::Input *input = graph.root().input(names[i].name);
    // Only root inputs the global graph connects are reported; a channel with no record fields,
    // such as Override, is skipped through its empty before.
    if (!input || !input->isConnected() || before[i].empty()) continue;
    out.changes.push_back({names[i].name, before[i], after[i], differs(before[i], after[i])});
  }
  // Set only when every reason check passed and the shaders ran.
  out.reached = true;
}

}  // namespace

ExplainedFrame::ExplainedFrame(scene::Scene &scene, shading::RecordLayout layout, int frame,
                               double framesPerSecond)
    : scene_(scene),
      layout_(layout),
      frame_(frame),
      time_(frame / framesPerSecond),
      renderScene_(render::buildRenderScene(scene)),
      hooks_(scene, renderScene_, layout) {
  // beforeRender runs first; if beforeFrame then throws, afterRender is called before rethrowing,
  // since the destructor does not run for a constructor that throws.
  hooks_.beforeRender();
  try {
    render::FrameInfo info;
    info.frame = frame;
    // time_ is the frame divided by the rate: frame 48 at 24 frames per second gives 2 seconds.
    info.time = time_;
    hooks_.beforeFrame(info);
    // Recorded so the destructor calls afterFrame only for a frame that began.
    frameBegun_ = true;
  } catch (...) {
    hooks_.afterRender();
    throw;
  }
  // The renderer's own rays: a shadow ray passes what the surfaces it
  // crosses let through, as in the picture.
  context_ = {&shading().lights(), &hooks_.occlusion()};
}

ExplainedFrame::~ExplainedFrame() {
  try {
    if (frameBegun_) hooks_.afterFrame({});
    hooks_.afterRender();
  } catch (...) {
    // The report is made; a plug-in failing to clean up changes nothing in it.
  }
}

shading::Sample ExplainedFrame::sampleOn(std::uint32_t triangle, float b1, float b2) const {
  const render::Geometry &geometry = renderScene_.geometry;
  const auto corners = geometry.corners(triangle);
  // Barycentric blend where corner 0 weighs 1 - b1 - b2: b1 = b2 = 0 gives corner 0 and b1 = 1, b2
  // = 0 gives corner 1.
  const render::Vec3 point = corners[0] * (1.0f - b1 - b2) + corners[1] * b1 + corners[2] * b2;
  render::Hit hit;
  // The hit is built by hand at t = 1, matching the ray below that starts one unit along the
  // normal and points back at the point.
  hit.t = 1.0f;
  hit.b1 = b1;
  hit.b2 = b2;
  hit.triangle = triangle;
  // Seen from the camera's side of the polygon, as the picture sees it:
  // shading turns a normal toward the viewer, so a sample seen from the
  // other side would face away from lights the picture shows lit.
  render::Vec3 normal =
      render::normalize(render::cross(corners[1] - corners[0], corners[2] - corners[0]));
  if (render::dot(normal, renderScene_.camera.position() - point) < 0.0f) normal = -normal;
  render::Ray ray;
  ray.origin = point + normal;
  ray.direction = -normal;
  return hooks_.sampleAt(hit, ray, 0);
}

shading::Sample sampleAt(const ExplainedFrame &frame, const PolygonProbe &polygon) {
  return frame.sampleOn(polygon.triangle, polygon.b1, polygon.b2);
}

nodes::TypedValue evaluateAt(const ExplainedFrame &frame, const shading::Sample &sample,
                             const nodes::Output &output) {
  shading::ShaderRecord record(frame.layout());
  shading::SampleContextScope scope(frame.context());
  frame.shading().fillForShaders(sample, record);
  shading::NodalRecord nodal(record);
  nodes::TypedValue value = nodes::TypedValue::zero(output.type());
  // When the output cannot be evaluated, a default TypedValue is returned instead of the zero it
  // started from; each call fills a fresh record, so nothing carries over between evaluations.
  if (!output.evaluate(nodal.access(), output.type(), value.data())) return {};
  return value;
}

std::vector<blocks::Block> savedData(const nodes::ModuleNode &node) {
  std::vector<blocks::Block> data;
  // Captures what the node's own save writes as blocks, so its settings can be searched by token.
  shading::writeBlocks(data, [&](const LWSaveState &state) { return node.save(state); });
  return data;
}

namespace {

// Depth first: each child block and its whole subtree are searched before the later siblings.
const blocks::Block *findInside(const blocks::Block &block, const std::string &token) {
  for (const blocks::Item &item : block.items) {
    if (!item.isBlock()) continue;
    if (item.block().token == token) return &item.block();
    if (const blocks::Block *found = findInside(item.block(), token)) return found;
  }
  return nullptr;
}

}  // namespace

// Checks each top-level block and then its whole subtree before the next top-level block; the
// first match in that order wins.
const blocks::Block *findBlock(const std::vector<blocks::Block> &blocks, const std::string &token) {
  for (const blocks::Block &block : blocks) {
    if (block.token == token) return &block;
    if (const blocks::Block *found = findInside(block, token)) return found;
  }
  return nullptr;
}

double numberIn(const blocks::Block *block, double fallback) {
  if (!block) return fallback;
  for (const blocks::Item &item : block->items) {
    if (item.isBlock()) continue;
    const blocks::Value &value = item.value();
    if (std::holds_alternative<std::string>(value)) continue;
    // Returns the first non-block value that is not text; a non-arithmetic value reads as 0, and a
    // block holding only text or sub-blocks gives fallback.
    return std::visit(
        [](const auto &v) -> double {
          if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>) return double(v);
          return 0.0;
        },
        value);
  }
  return fallback;
}

std::string textIn(const blocks::Block *block, const std::string &fallback) {
  if (!block) return fallback;
  for (const blocks::Item &item : block->items) {
    if (item.isBlock()) continue;
    if (const auto *text = std::get_if<std::string>(&item.value())) return *text;
  }
  return fallback;
}

// Searches only the top level, unlike findBlock.
std::vector<const blocks::Block *> blocksNamed(const std::vector<blocks::Block> &blocks,
                                               const std::string &token) {
  std::vector<const blocks::Block *> found;
  for (const blocks::Block &block : blocks) {
    if (block.token == token) found.push_back(&block);
  }
  return found;
}

std::vector<blocks::Block> childBlocks(const blocks::Block &block) {
  std::vector<blocks::Block> children;
  for (const blocks::Item &item : block.items) {
    // Children are copied, so the result does not point into block.
    if (item.isBlock()) children.push_back(item.block());
  }
  return children;
}

std::string quoted(const std::string &text) {
  return '"' + text + '"';
}

std::string nameList(const std::vector<std::string> &names) {
  if (names.empty()) return "none";
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Joins with commas and "and" before the last: three names give "a", "b" and "c", and one
    // gives just "a".
    if (i) list += i + 1 == names.size() ? " and " : ", ";
    list += quoted(names[i]);
  }
  return list;
}

namespace {

// Barycentric coordinates (b1, b2) of `point` in the triangle's plane; false
// when the point lies outside the triangle (beyond a small margin).
bool locate(const std::array<render::Vec3, 3> &corners, render::Vec3 point, float &b1, float &b2) {
  const render::Vec3 e1 = corners[1] - corners[0], e2 = corners[2] - corners[0];
  const render::Vec3 d = point - corners[0];
  const float d11 = render::dot(e1, e1), d12 = render::dot(e1, e2), d22 = render::dot(e2, e2);
  // Solves the two-by-two normal equations for d = b1 e1 + b2 e2, which projects the point onto
  // the plane; a zero determinant means a degenerate triangle. With corners (0,0,0), (1,0,0),
  // (0,1,0) and point (0.25,0.25,0): d11 = 1, d12 = 0, d22 = 1, denominator 1, p1 = p2 = 0.25, so
  // b1 = b2 = 0.25.
  const float denominator = d11 * d22 - d12 * d12;
  if (denominator == 0.0f) return false;
  const float p1 = render::dot(d, e1), p2 = render::dot(d, e2);
  b1 = (d22 * p1 - d12 * p2) / denominator;
  b2 = (d11 * p2 - d12 * p1) / denominator;
  constexpr float kMargin = 1e-5f;
  // The margin accepts points on an edge that rounding puts just outside.
  return b1 >= -kMargin && b2 >= -kMargin && b1 + b2 <= 1.0f + kMargin;
}

// Puts the probe at the mean of the polygon's corners.
void placeProbe(const render::Geometry &geometry, PolygonProbe &polygon) {
  // Shared corners are counted once, so the centre of a quad split into two triangles is the mean
  // of four vertices, not six.
  std::vector<std::uint32_t> corners;
  for (std::uint32_t t : polygon.triangles) {
    for (std::uint32_t v : geometry.triangle(t).vertices) {
      if (std::find(corners.begin(), corners.end(), v) == corners.end()) corners.push_back(v);
    }
  }
  render::Vec3 centre{0.0f, 0.0f, 0.0f};
  for (std::uint32_t v : corners) centre = centre + geometry.vertex(v);
  centre = centre * (1.0f / float(corners.size()));
  for (std::uint32_t t : polygon.triangles) {
    float b1 = 0.0f, b2 = 0.0f;
    if (locate(geometry.corners(t), centre, b1, b2)) {
      polygon.triangle = t;
      polygon.b1 = b1;
      polygon.b2 = b2;
      return;
    }
  }
  // The centre of a non-convex polygon can lie outside all its triangles; then the first triangle
  // is used, with the probe's b1 and b2 left unchanged.
  polygon.triangle = polygon.triangles.front();
}

}  // namespace

std::vector<ObjectProbe> probeObjects(const ExplainedFrame &frame) {
  const render::Geometry &geometry = frame.renderScene().geometry;
  std::map<LWItemID, ObjectProbe> byItem;
  // Where each polygon's probe is: (surface index, polygon index) in its object.
  std::map<std::pair<LWItemID, std::uint32_t>, std::pair<std::size_t, std::size_t>> polygonAt;
  // The first pass groups triangles by item, then by surface in order of first appearance, then by
  // source polygon; triangles whose surface is unknown are dropped.
  for (std::uint32_t t = 0; t < geometry.triangleCount(); ++t) {
    const render::Triangle &triangle = geometry.triangle(t);
    const scene::Surface *surface = geometry.surface(triangle.surface);
    if (!surface) continue;
    ObjectProbe &object = byItem[triangle.item];
    const auto key = std::make_pair(triangle.item, triangle.polygon);
    if (auto seen = polygonAt.find(key); seen != polygonAt.end()) {
      // Later triangles of an already seen polygon join its probe through the stored indices,
      // which stay valid because surfaces and polygons are only appended.
      object.surfaces[seen->second.first].polygons[seen->second.second].triangles.push_back(t);
      continue;
    }
    auto found = std::find_if(object.surfaces.begin(), object.surfaces.end(),
                              [&](const SurfaceProbe &p) { return p.surface == surface; });
    if (found == object.surfaces.end()) {
      object.surfaces.push_back({surface, {}});
      found = object.surfaces.end() - 1;
    }
    PolygonProbe polygon;
    polygon.polygon = triangle.polygon;
    polygon.triangles.push_back(t);
    found->polygons.push_back(std::move(polygon));
    polygonAt[key] = {std::size_t(found - object.surfaces.begin()), found->polygons.size() - 1};
  }
  std::vector<ObjectProbe> objects;
  // Objects come out in the scene's object order, and objects with no triangles in the geometry
  // are left out; only these get their probes placed.
  for (const scene::Item *item : frame.scene().objectItems()) {
    auto found = byItem.find(item->id);
    if (found == byItem.end()) continue;
    found->second.item = item;
    for (SurfaceProbe &surface : found->second.surfaces) {
      for (PolygonProbe &polygon : surface.polygons) placeProbe(geometry, polygon);
    }
    objects.push_back(std::move(found->second));
  }
  return objects;
}

std::vector<const scene::Item *> lineage(const scene::Scene &scene, const scene::Item &item) {
  std::vector<const scene::Item *> chain{&item};
  // The size bound stops the walk if the parent links form a cycle: the chain never holds more
  // than the item count plus one.
  for (const scene::Item *at = scene.item(item.parent); at && chain.size() <= scene.items().size();
       at = scene.item(at->parent)) {
    chain.push_back(at);
  }
  return chain;
}

Report explainScene(scene::Scene &scene, shading::RecordLayout layout, int frame,
                    double framesPerSecond) {
  // The frame lives for the whole report, so its render hooks stay begun until the function
  // returns.
  ExplainedFrame explained(scene, layout, frame, framesPerSecond);
  Report report;
  report.scene = scene.path();
  report.frame = frame;

  std::vector<blocks::Block> master;
  if (const scene::ServerSlot *slot = overrideMaster(scene)) {
    report.master = true;
    report.masterEnabled = slot->enabled;
    master = masterData(*slot);
    const std::vector<const blocks::Block *> enabled = blocksNamed(master, "Enabled");
    // Shading counts as enabled only when a top-level Enabled block exists and its first number is
    // exactly 1.
    report.shadingEnabled = !enabled.empty() && numberIn(enabled.front()) == 1;
  }
  nodes::NodeEditor *graph = shading::masterGraph(scene);
  if (graph) {
    report.graph = graph->title();
    for (const auto &input : graph->root().inputs()) {
      if (input->isConnected()) report.rootInputs.push_back(input->name());
    }
  }
  const std::string sceneReason = sceneWideReason(report);

  for (const ObjectProbe &object : probeObjects(explained)) {
    ObjectReport objectReport;
    objectReport.name = object.item->name;
    objectReport.file = object.item->objectFile;
    for (const SurfaceProbe &surface : object.surfaces) {
      SurfaceReport surfaceReport;
      surfaceReport.surface = surface.surface->name;
      // Only the first polygon of each surface is probed.
      surfaceReport.probePolygon = surface.polygons.front().polygon;
      // Without a graph, sceneReason is always non-empty, so each surface gets that reason and is
      // not shaded.
      if (graph) {
        shadeThroughOverride(explained, *graph, *surface.surface,
                             sampleAt(explained, surface.polygons.front()), sceneReason,
                             surfaceReport);
      } else {
        surfaceReport.why = sceneReason;
      }
      if (graph) surfaceReport.verdicts = selectionVerdicts(explained, *graph, object, surface);
      objectReport.surfaces.push_back(std::move(surfaceReport));
    }
    if (graph) objectReport.comments = commentValues(explained, *graph, object);
    report.objects.push_back(std::move(objectReport));
  }
  // Light groups are gathered even without a master or graph; master is then empty and graph null.
  report.lightGroups = lightGroups(explained, graph, master);
  return report;
}

}  // namespace host::explain
