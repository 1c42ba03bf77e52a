/*
 * Connects the renderer's per-frame hooks to the shading sequence and gives shaders a way to cast
 * rays into the render BVH. ModuleHooks turns each renderer hit into a Sample through sampleAt and
 * hands it to the sequence. BvhOcclusion answers shaders' shadow, transmission, cast and trace
 * requests, and it reads the calling thread's SampleContext to find the bounce depth, thread and
 * weight of the ray that asked. For transmission and traced hits it calls back through shading_
 * into ModuleHooks::filterHit and shadeHit, which shade recursively with the bounce count raised
 * by one. Ray counters are kept per thread and reset at each frame's start.
 */
#include "host/shading/module_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "../services/mesh_info.h"
#include "host/render/geometry.h"
#include "host/shading/sample_context.h"

namespace host::shading {
namespace {

render::Vec3 toRender(const scene::Vec3 &v) {
  return {float(v[0]), float(v[1]), float(v[2])};
}
scene::Vec3 toScene(render::Vec3 v) {
  return {v.x, v.y, v.z};
}

// Enough to clear the rounding of a hit point, which grows with the
// coordinates' size (the same margin the host's own shading uses).
float offsetFor(render::Vec3 point) {
  // For example, a hit at (200, 3, -5) gives an offset of 0.02, while any point within 1 of the
  // origin gets the floor of 1e-4.
  const float size = std::max({std::fabs(point.x), std::fabs(point.y), std::fabs(point.z), 1.0f});
  return 1e-4f * size;
}

render::Ray rayFrom(const scene::Vec3 &from, const scene::Vec3 &direction) {
  render::Ray ray;
  ray.origin = toRender(from);
  ray.direction = toRender(direction);
  // Starting the ray past tMin keeps it from hitting the surface it leaves.
  ray.tMin = offsetFor(ray.origin);
  return ray;
}

// The polygon and the triangle's corners around the point, as the
// object's mesh views name them; the fourth slot stays empty.
void setCorners(const render::Geometry &geometry, const render::SurfacePoint &point,
                Sample &sample) {
  const render::Triangle &triangle = *point.triangle;
  sample.polygonId = services::meshPolygonId(triangle.polygon);
  // Barycentric weights of the three corners; together they always sum to 1.
  const double weights[3] = {1.0 - double(point.b1) - double(point.b2), double(point.b1),
                             double(point.b2)};
  for (int k = 0; k < 3; ++k) {
    const std::uint32_t vertex = triangle.vertices[k];
    const auto id =
        reinterpret_cast<std::uintptr_t>(services::meshPointId(vertex - triangle.firstVertex));
    sample.vertices[k] = LWItemID(id);
    sample.weights[k] = weights[k];
    sample.vertexPositions[k] = toScene(geometry.vertex(vertex));
  }
}

// The sample the calling thread shades: the chain a ray it sends belongs to.
struct Caller {
  int bounces = 0;
  int thread = 0;
  double weight = 1.0;
};

Caller callerOf(const SampleContext *context) {
  // Without a context, a ray counts as a primary ray on thread 0 at full weight.
  return context ? Caller{context->bounces, context->thread, context->weight} : Caller{};
}

}  // namespace

void BvhOcclusion::setRayDepth(int depth) {
  if (depth < 0 || depth > kMostRayDepth) {
    throw std::invalid_argument("the ray depth must lie between 0 and " +
                                std::to_string(kMostRayDepth) + ", not " + std::to_string(depth));
  }
  rayDepth_ = depth;
}

void BvhOcclusion::resetRayCounts(int threads) {
  // One counter for each render thread; a negative count gives no counters.
  counters_.assign(std::size_t(std::max(threads, 0)), Counter{});
}

std::uint64_t BvhOcclusion::rayCount() const {
  std::uint64_t total = 0;
  for (const Counter &counter : counters_) total += counter.rays;
  return total;
}

namespace {

// A shadow ray from `from` toward a point `distance` away; false when the
// point is too close to tell.
bool shadowRay(const scene::Vec3 &from, const scene::Vec3 &direction, double distance,
               render::Ray &ray) {
  ray = rayFrom(from, direction);
  // A point light sitting on an object must not be hidden by that object.
  ray.tMax =
      std::isinf(distance) ? std::numeric_limits<float>::infinity() : float(distance) - ray.tMin;
  // Fails when the distance is no more than twice the offset, that is, when the light is too close
  // to separate from the surface.
  return ray.tMax > ray.tMin;
}

}  // namespace

bool BvhOcclusion::occluded(const scene::Vec3 &from, const scene::Vec3 &direction,
                            double distance) const {
  count(callerOf(currentSampleContext()).thread);
  render::Ray ray;
  return shadowRay(from, direction, distance, ray) && bvh_.anyHit(ray);
}

scene::Vec3 BvhOcclusion::transmission(const scene::Vec3 &from, const scene::Vec3 &direction,
                                       double distance) const {
  constexpr scene::Vec3 kClear{1, 1, 1}, kBlocked{0, 0, 0};
  render::Ray ray;
  // A light too close to test is treated as unblocked, and no ray is counted.
  if (!shadowRay(from, direction, distance, ray)) return kClear;
  const Caller caller = callerOf(currentSampleContext());
  count(caller.thread);
  // With no shading hooked up, any hit blocks all light.
  if (!shading_) return bvh_.anyHit(ray) ? kBlocked : kClear;
  scene::Vec3 passed = kClear;
  for (int crossed = 0;; ++crossed) {
    // The first ray was counted above; each later pass past another surface counts as one more
    // ray.
    if (crossed > 0) count(caller.thread);
    render::Hit hit;
    if (!bvh_.closestHit(ray, hit)) return passed;
    // Gives up and reports full blocking after kMostShadowSurfaces surfaces, or when the caller is
    // already at the ray depth limit, so filters never recurse past it.
    if (crossed == kMostShadowSurfaces || caller.bounces >= rayDepth_) return kBlocked;
    // The filter's surface is shaded one bounce deeper than the caller, which bounds the
    // recursion.
    const scene::Vec3 filter = shading_->filterHit(hit, ray, caller.bounces + 1, caller.thread);
    for (int i = 0; i < 3; ++i) passed[i] *= filter[i];
    // Stops early once every channel is dark, since further surfaces can only keep it dark.
    if (passed[0] <= 0.0 && passed[1] <= 0.0 && passed[2] <= 0.0) return kBlocked;
    // On past the surface, from the same origin so that tMax still ends
    // at the light.
    ray.tMin = hit.t + offsetFor(ray.at(hit.t));
    if (!(ray.tMin < ray.tMax)) return passed;
  }
}

double BvhOcclusion::cast(const scene::Vec3 &from, const scene::Vec3 &direction) const {
  count(callerOf(currentSampleContext()).thread);
  render::Hit hit;
  // Returns the distance along the ray to the nearest hit, or -1 on a miss.
  return bvh_.closestHit(rayFrom(from, direction), hit) ? double(hit.t) : -1.0;
}

double BvhOcclusion::trace(const scene::Vec3 &from, const scene::Vec3 &direction,
                           scene::Vec3 &colour) const {
  colour = {0.0, 0.0, 0.0};
  // The share is taken before the ray is cast, so it is used up even on a miss.
  const double share = takeTracedRayShare();
  const render::Ray ray = rayFrom(from, direction);
  const Caller caller = callerOf(currentSampleContext());
  count(caller.thread);
  render::Hit hit;
  if (!bvh_.closestHit(ray, hit)) return -1.0;
  // The weight shrinks with each share along the chain. Once it falls below kFaintestRay, or the
  // depth limit is reached, the hit is not shaded, the colour stays black and only the distance is
  // returned.
  const double weight = caller.weight * share;
  if (shading_ && caller.bounces < rayDepth_ && weight >= kFaintestRay) {
    colour = shading_->shadeHit(hit, ray, caller.bounces + 1, caller.thread, weight);
  }
  return double(hit.t);
}

ModuleHooks::ModuleHooks(scene::Scene &scene, const render::RenderScene &renderScene,
                         RecordLayout layout, SceneInstances &instances)
    : renderScene_(renderScene),
      occlusion_(renderScene.bvh, this),
      sequence_(scene, layout, occlusion_, instances) {}

void ModuleHooks::beforeRender() {
  sequence_.beginRender();
}

void ModuleHooks::beforeFrame(const render::FrameInfo &frame) {
  // Counters are sized to the frame's thread count before any sample of that frame can count rays.
  occlusion_.resetRayCounts(frame.threads);
  sequence_.beginFrame(LWFrame(frame.frame), LWTime(frame.time));
}

render::Colour ModuleHooks::shade(const render::Hit &hit, const render::Ray &ray, int thread) {
  const scene::Vec3 colour = sequence_.shade(sampleAt(hit, ray, thread));
  return {float(colour[0]), float(colour[1]), float(colour[2])};
}

Sample ModuleHooks::sampleAt(const render::Hit &hit, const render::Ray &ray, int thread) const {
  const render::SurfacePoint point = renderScene_.geometry.surfacePoint(hit, ray);
  Sample sample;
  sample.surface = point.surface;
  sample.object = point.triangle->item;
  sample.polygon = int(point.triangle->polygon);
  setCorners(renderScene_.geometry, point, sample);
  sample.position = toScene(point.position);
  sample.geometricNormal = toScene(point.geometricNormal);
  sample.normal = toScene(point.normal);
  sample.raySource = toScene(ray.origin);
  // Multiplying by the direction's length gives a world distance even when the direction is not
  // unit length.
  sample.rayLength = double(hit.t) * double(render::length(ray.direction));
  sample.thread = thread;
  return sample;
}

scene::Vec3 ModuleHooks::shadeHit(const render::Hit &hit, const render::Ray &ray, int bounces,
                                  int thread, double weight) const {
  const FrameShading *frame = sequence_.frame();
  // Outside an active frame there is nothing to shade with, so the hit comes back black; filterHit
  // likewise treats it as fully blocking.
  if (!frame) return {0.0, 0.0, 0.0};
  Sample sample = sampleAt(hit, ray, thread);
  sample.bounces = bounces;
  sample.weight = weight;
  return frame->shade(sample);
}

scene::Vec3 ModuleHooks::filterHit(const render::Hit &hit, const render::Ray &ray, int bounces,
                                   int thread) const {
  const FrameShading *frame = sequence_.frame();
  if (!frame) return {0.0, 0.0, 0.0};
  Sample sample = sampleAt(hit, ray, thread);
  sample.bounces = bounces;
  return frame->transmittance(sample);
}

void ModuleHooks::afterFrame(const render::FrameInfo &) {
  sequence_.endFrame();
}

void ModuleHooks::afterRender() {
  sequence_.endRender();
}

}  // namespace host::shading
