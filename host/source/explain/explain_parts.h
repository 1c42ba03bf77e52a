// What the parts of the explain engine share: the frame being explained, the
// probe samples, and the nodes' saved data.
#ifndef HOST_SOURCE_EXPLAIN_EXPLAIN_PARTS_H
#define HOST_SOURCE_EXPLAIN_EXPLAIN_PARTS_H

#include <optional>
#include <string>
#include <vector>

#include "host/blocks/block.h"
#include "host/explain/report.h"
#include "host/nodes/editor.h"
#include "host/nodes/module_node.h"
#include "host/render/render_scene.h"
#include "host/scene/scene.h"
#include "host/shading/module_hooks.h"
#include "host/shading/sample.h"
#include "host/shading/sample_context.h"

namespace host::explain {

// One frame of the scene, begun as a render begins it and ended when this
// goes.
class ExplainedFrame {
 public:
  ExplainedFrame(scene::Scene &scene, shading::RecordLayout layout, int frame,
                 double framesPerSecond);
  ~ExplainedFrame();
  ExplainedFrame(const ExplainedFrame &) = delete;
  ExplainedFrame &operator=(const ExplainedFrame &) = delete;

  scene::Scene &scene() const { return scene_; }
  shading::RecordLayout layout() const { return layout_; }
  const render::RenderScene &renderScene() const { return renderScene_; }
  const shading::SampleContext &context() const { return context_; }
  // The frame's shading, as the renderer shades each sample of it.
  const shading::FrameShading &shading() const { return *hooks_.sequence().frame(); }
  int frame() const { return frame_; }
  double time() const { return time_; }

  // A sample at the point of triangle `triangle` of the render geometry
  // with barycentric coordinates (b1, b2), seen straight on from the side
  // of the polygon the camera is on.
  shading::Sample sampleOn(std::uint32_t triangle, float b1, float b2) const;

 private:
  scene::Scene &scene_;
  shading::RecordLayout layout_;
  int frame_;
  double time_;
  render::RenderScene renderScene_;
  shading::ModuleHooks hooks_;
  shading::SampleContext context_;
  bool frameBegun_ = false;
};

// A node output's value for one sample, evaluated through the graph with a
// nodal access record as the global graph sees it in a render: filled from
// the sample and its surface, the surface's own graph applied. Unset when
// the node handed over nothing.
nodes::TypedValue evaluateAt(const ExplainedFrame &frame, const shading::Sample &sample,
                             const nodes::Output &output);

// What a module node's save callback writes now; empty when it fails.
std::vector<blocks::Block> savedData(const nodes::ModuleNode &node);
// The first block of that token at any depth; null when none.
const blocks::Block *findBlock(const std::vector<blocks::Block> &blocks, const std::string &token);
// The block's first value as a number or a text; `fallback` when it has none.
double numberIn(const blocks::Block *block, double fallback = 0);
std::string textIn(const blocks::Block *block, const std::string &fallback = {});
// Every block of that token directly inside `blocks`.
std::vector<const blocks::Block *> blocksNamed(const std::vector<blocks::Block> &blocks,
                                               const std::string &token);
std::vector<blocks::Block> childBlocks(const blocks::Block &block);

// A Filter's "Filter Type" as its panel names it: "Surface Name", ...
const char *selectionKindName(int kind);

// "\"text\"".
std::string quoted(const std::string &text);
// "a, b and c" of quoted names; "none" when empty.
std::string nameList(const std::vector<std::string> &names);

// One polygon of an object and where it is probed: the mean of its
// corners, on the triangle of the polygon that holds that point (for a
// polygon whose mean lies outside it, the middle of its first triangle).
struct PolygonProbe {
  std::uint32_t polygon = 0;             // its index in the item's mesh
  std::vector<std::uint32_t> triangles;  // its triangles in the render geometry
  std::uint32_t triangle = 0;            // the one holding the probe point
  float b1 = 1.0f / 3.0f, b2 = 1.0f / 3.0f;
};
shading::Sample sampleAt(const ExplainedFrame &frame, const PolygonProbe &polygon);

// The objects' surfaces, in scene order: for each object item with
// geometry, its surfaces in the order of their first polygon, each with its
// polygons.
struct SurfaceProbe {
  const scene::Surface *surface = nullptr;
  std::vector<PolygonProbe> polygons;
};
struct ObjectProbe {
  const scene::Item *item = nullptr;
  std::vector<SurfaceProbe> surfaces;
};
std::vector<ObjectProbe> probeObjects(const ExplainedFrame &frame);

// The item and its parents, nearest first.
std::vector<const scene::Item *> lineage(const scene::Scene &scene, const scene::Item &item);

// The selection nodes' verdicts for one surface of one object.
std::vector<Verdict> selectionVerdicts(const ExplainedFrame &frame, const nodes::NodeEditor &graph,
                                       const ObjectProbe &object, const SurfaceProbe &surface);
// Each comment node's value on one object and where it came from.
std::vector<CommentValue> commentValues(const ExplainedFrame &frame, const nodes::NodeEditor &graph,
                                        const ObjectProbe &object);
// The graph's light group nodes and the master's global light group.
std::vector<LightGroupReport> lightGroups(const ExplainedFrame &frame, nodes::NodeEditor *graph,
                                          const std::vector<blocks::Block> &masterData);

}  // namespace host::explain

#endif
