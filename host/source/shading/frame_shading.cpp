#include "host/shading/frame_shading.h"

#include <algorithm>
#include <functional>

#include <lwsdk/shading.h>

#include "host/nodes/node_system.h"
#include "host/nodes/sample_values.h"
#include "host/shading/lighting_model.h"
#include "host/shading/shader_record.h"

namespace host::shading {
namespace {

constexpr unsigned int kShadingFlags =
    LWSHF_DIFFUSESHADE | LWSHF_SPECULARSHADE | LWSHF_REFLECTIONSHADE | LWSHF_REFRACTIONSHADE;

const scene::SurfaceChannels &defaultChannels() {
  static const scene::SurfaceChannels channels;
  return channels;
}

double clamp01(double value) {
  return value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0;  // NaN counts as 0
}

bool bySurface(const SurfacePlan &a, const SurfacePlan &b) {
  return std::less<const scene::Surface *>()(a.surface, b.surface);
}

bool before(const SurfacePlan &plan, const scene::Surface *surface) {
  return std::less<const scene::Surface *>()(plan.surface, surface);
}

// The surface's editor when it is live and enabled; null otherwise.
nodes::NodeEditor *enabledEditor(const scene::Surface &surface) {
  nodes::NodeEditor *editor = nodes::NodeSystem::instance().findEditor(surface.nodes.editor);
  return editor && editor->state() != 0 ? editor : nullptr;
}

// Each plug-in call keeps the values of the node outputs it asked for
// (SampleValues): a later call may see a record the earlier one changed.
void applyGraph(const SurfacePlan &plan, ShaderRecord &record) {
  nodes::SampleValues values(hostLightQueries());
  plan.graph.apply(record);
}

// The surface's shaders one after the other, each a call of its own for
// the values kept; `values` is the sample's, current on this thread.
void evaluateShaders(const SurfacePlan &plan, ShaderRecord &record, nodes::SampleValues &values) {
  for (const ShaderInstance *shader : plan.shaders) {
    values.beginCall();
    shader->evaluate(record.access());
  }
}

}  // namespace

FrameShading::FrameShading(const scene::Scene &scene, const SceneInstances &instances,
                           RecordLayout layout, const Occlusion &occlusion)
    : layout_(layout), lights_(LightSet::fromScene(scene)), context_{&lights_, &occlusion} {
  defaultPlan_.channels = &defaultChannels();
  for (const scene::Surface *surface : scene.surfaces()) addSurface(*surface, instances);
  std::sort(plans_.begin(), plans_.end(), bySurface);
  readShaderFlags();
}

void FrameShading::addSurface(const scene::Surface &surface, const SceneInstances &instances) {
  SurfacePlan plan;
  plan.surface = &surface;
  plan.channels = &surface.channels;
  if (nodes::NodeEditor *editor = enabledEditor(surface)) {
    plan.graph = SurfaceGraph(*editor);
    editors_.push_back(editor);
  }
  for (const scene::ServerSlot &slot : surface.shaders) {
    ShaderInstance *shader = slot.enabled ? instances.shader(slot) : nullptr;
    if (!shader) continue;
    plan.shaders.push_back(shader);
    if (shadersSeen_.insert(shader).second) shaders_.push_back(shader);
  }
  plans_.push_back(std::move(plan));
}

void FrameShading::readShaderFlags() {
  for (SurfacePlan &plan : plans_) {
    plan.supplied = plan.graph.suppliedShading();
    plan.transparencySet = plan.graph.setsTransparency();
    for (const ShaderInstance *shader : plan.shaders) {
      plan.supplied |= shader->flags();
      if (shader->flags() & LWSHF_TRANSP) plan.transparencySet = true;
    }
    plan.supplied &= kShadingFlags;
  }
}

const SurfacePlan &FrameShading::planFor(const scene::Surface *surface) const {
  if (!surface) return defaultPlan_;
  auto found = std::lower_bound(plans_.begin(), plans_.end(), surface, before);
  return found != plans_.end() && found->surface == surface ? *found : defaultPlan_;
}

SampleContext FrameShading::contextFor(const Sample &sample) const {
  SampleContext context = context_;
  context.bounces = sample.bounces;
  context.thread = sample.thread;
  context.weight = sample.weight;
  return context;
}

scene::Vec3 FrameShading::shade(const Sample &sample) const {
  const SurfacePlan &plan = planFor(sample.surface);
  ShaderRecord record(layout_);
  record.fill(sample, *plan.channels);
  const SampleContext context = contextFor(sample);
  SampleContextScope scope(context);
  {
    // One SampleValues serves the graph's call and every shader's in turn.
    // It goes before the lighting: the light queries of a sample that a
    // node's traced ray shades count for the node's value in the caller's.
    nodes::SampleValues values(hostLightQueries());
    plan.graph.apply(record);
    evaluateShaders(plan, record, values);
  }
  return applyLightingModel(record, plan.supplied, lights_);
}

void FrameShading::fillForShaders(const Sample &sample, ShaderRecord &record) const {
  const SurfacePlan &plan = planFor(sample.surface);
  record.fill(sample, *plan.channels);
  applyGraph(plan, record);
}

scene::Vec3 FrameShading::transmittance(const Sample &sample) const {
  const SurfacePlan &plan = planFor(sample.surface);
  const auto filter = [](double transparency, const auto &colour, double colourFilter) {
    const double t = clamp01(transparency), k = clamp01(colourFilter);
    scene::Vec3 out;
    for (int i = 0; i < 3; ++i) out[i] = t * clamp01(1.0 + (colour[i] - 1.0) * k);
    return out;
  };
  const scene::SurfaceChannels &c = *plan.channels;
  // A surface nobody shades passes what its own channels say, and one that
  // nobody can make transparent blocks what its own channels block: no record.
  if ((plan.graph.empty() && plan.shaders.empty()) ||
      (!(c.transparency > 0.0) && !plan.transparencySet)) {
    return filter(c.transparency, c.color, c.colorFilter);
  }
  Sample shadow = sample;
  shadow.renderFlags |= LWRT_SHADOW;
  ShaderRecord record(layout_);
  record.fill(shadow, c);
  SampleContext context = contextFor(shadow);
  context.shadowRay = true;
  SampleContextScope scope(context);
  {
    nodes::SampleValues values(hostLightQueries());
    plan.graph.applyTransmission(record);
    evaluateShaders(plan, record, values);
  }
  return record.visit([&](auto &r) { return filter(r.transparency, r.color, r.colorFL); });
}

}  // namespace host::shading
