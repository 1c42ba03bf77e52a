// Everything one frame shades with, taken from the scene once, and the
// shading of one sample: the function the renderer calls for every hit.
#ifndef HOST_SHADING_FRAME_SHADING_H
#define HOST_SHADING_FRAME_SHADING_H

#include <unordered_set>
#include <vector>

#include "host/nodes/editor.h"
#include "host/scene/scene.h"
#include "host/scene/vec.h"
#include "host/shading/lights.h"
#include "host/shading/occlusion.h"
#include "host/shading/record_layout.h"
#include "host/shading/sample.h"
#include "host/shading/sample_context.h"
#include "host/shading/scene_instances.h"
#include "host/shading/shader_record.h"
#include "host/shading/surface_graph.h"

namespace host::shading {

// A surface as the frame shades it.
struct SurfacePlan {
  const scene::Surface *surface = nullptr;
  const scene::SurfaceChannels *channels = nullptr;
  SurfaceGraph graph;                     // empty unless the surface's editor is enabled
  std::vector<ShaderInstance *> shaders;  // enabled and instantiated, in order
  // LWSHF_*SHADE flags of the shading colours the graph and the shaders
  // give, so that the lighting model leaves them alone.
  unsigned int supplied = 0;
  // Whether the graph or a shader (by its LWSHF_TRANSP flag) may set the
  // transparency: if not, a surface opaque on its own blocks shadow rays
  // without being asked.
  bool transparencySet = false;
};

// Built on the main thread before a frame, from a scene that does not change
// until the frame is done; the scene, the instances and the occlusion must
// outlive it. shade() then runs on any number of render threads at once.
class FrameShading {
 public:
  // Takes the scene's lights and, for every surface, its graph when enabled
  // and its enabled shaders that have an instance in `instances`, with their
  // flags as read at their last init. `layout` is the records' layout.
  FrameShading(const scene::Scene &scene, const SceneInstances &instances, RecordLayout layout,
               const Occlusion &occlusion = Occlusion::none());
  FrameShading(const FrameShading &) = delete;
  FrameShading &operator=(const FrameShading &) = delete;

  RecordLayout layout() const { return layout_; }
  const LightSet &lights() const { return lights_; }

  // What the frame's render notifications reach, each once, in scene order:
  // the shaders of every surface, and the editors of the enabled graphs.
  const std::vector<ShaderInstance *> &shaders() const { return shaders_; }
  const std::vector<nodes::NodeEditor *> &editors() const { return editors_; }

  // Takes the shaders' flags as read at their last init into each surface's
  // supplied colours. The render sequence calls it after init.
  void readShaderFlags();

  // The colour of one sample: the record filled from the sample and its
  // surface's channels; the surface's graph applied when enabled; the
  // attached shaders in order; then the host's lighting model for the
  // shading colours nobody supplied, the replacement colour last. Allocates
  // nothing and takes no lock.
  scene::Vec3 shade(const Sample &sample) const;

  // The record as shade() hands it to the surface's first shader: filled
  // from the sample and its surface's channels, the surface's graph applied
  // when enabled. The caller makes the sample's context current
  // (SampleContextScope) for the graph's light queries.
  void fillForShaders(const Sample &sample, ShaderRecord &record) const;

  // How much light a shadow ray passes through the surface at `sample`:
  // transparency x mix(white, colour, colour filter), each component 0 to 1,
  // from the record as the surface's graph and attached shaders leave it (a
  // shader that makes a surface clear makes its shadow clear). The record
  // carries LWRT_SHADOW; the graph gives only the channels that filter
  // (SurfaceGraph::applyTransmission), the shaders run, and their light
  // queries cast no rays; the lighting model does not run. A surface of
  // transparency 0 that neither its graph nor a shader's flags may make
  // transparent is opaque without a record. Allocates nothing and takes no
  // lock.
  scene::Vec3 transmittance(const Sample &sample) const;

 private:
  const SurfacePlan &planFor(const scene::Surface *surface) const;
  // The thread's context while `sample` is shaded.
  SampleContext contextFor(const Sample &sample) const;
  void addSurface(const scene::Surface &surface, const SceneInstances &instances);

  RecordLayout layout_;
  LightSet lights_;
  SampleContext context_;
  std::vector<SurfacePlan> plans_;         // ordered by surface address
  SurfacePlan defaultPlan_;                // for samples without a surface
  std::vector<ShaderInstance *> shaders_;  // each once, in the order surfaces name them
  std::unordered_set<const ShaderInstance *> shadersSeen_;
  std::vector<nodes::NodeEditor *> editors_;
};

}  // namespace host::shading

#endif
