// The renderer's hooks driven by the scene's plug-ins: the render sequence
// reached through FrameHooks, with the renderer's tree answering the rays
// shading sends.
#ifndef HOST_SHADING_MODULE_HOOKS_H
#define HOST_SHADING_MODULE_HOOKS_H

#include <cstdint>
#include <vector>

#include "host/render/bvh.h"
#include "host/render/frame_hooks.h"
#include "host/render/render_scene.h"
#include "host/scene/scene.h"
#include "host/shading/occlusion.h"
#include "host/shading/record_layout.h"
#include "host/shading/render_sequence.h"
#include "host/shading/scene_instances.h"

namespace host::shading {

// How deep a chain of traced rays goes by default: the application's ray
// recursion limit. A ray a sample of that many bounces traces still finds
// its distance, but sees black.
inline constexpr int kDefaultRayDepth = 16;
// The most the option accepts.
inline constexpr int kMostRayDepth = 64;
// A traced ray whose share in its pixel falls below this is not shaded (it
// sees black): it could not change the pixel by more than its last bit.
inline constexpr double kFaintestRay = 1.0 / 512.0;

// What the tracer asks of the frame being rendered about a point a ray met.
// Called on render threads, many at once, from inside the shading of a
// sample: no lock, no allocation.
class HitShading {
 public:
  virtual ~HitShading() = default;
  // The colour seen at `hit` of `ray`: the point shaded as a sample of
  // `bounces` on `thread`.
  virtual scene::Vec3 shadeHit(const render::Hit &hit, const render::Ray &ray, int bounces,
                               int thread, double weight) const = 0;
  // The light a shadow ray passes through the surface at `hit`
  // (FrameShading::transmittance).
  virtual scene::Vec3 filterHit(const render::Hit &hit, const render::Ray &ray, int bounces,
                                int thread) const = 0;
};

// Occlusion over a ray caster's tree, which must outlive it. Rays start a
// small distance off their origin, scaled with the origin's size, so that
// they do not meet the surface they leave.
//
// With a HitShading (which must outlive it), trace() shades the point it
// meets as a sample one bounce deeper than the sample tracing (the calling
// thread's SampleContext), up to the ray depth and down to kFaintestRay, and transmission() lets a
// shadow ray pass through the surfaces on its way, filtered by each, up to
// kMostShadowSurfaces of them. Without one, trace() sees black and
// everything in the way of a shadow ray blocks it. A ray that meets nothing
// sees the background: black.
class BvhOcclusion : public Occlusion {
 public:
  // Beyond that many surfaces a shadow ray counts as blocked.
  static constexpr int kMostShadowSurfaces = 16;

  explicit BvhOcclusion(const render::Bvh &bvh, const HitShading *shading = nullptr,
                        int rayDepth = kDefaultRayDepth)
      : bvh_(bvh), shading_(shading), rayDepth_(rayDepth) {}

  bool occluded(const scene::Vec3 &from, const scene::Vec3 &direction,
                double distance) const override;
  scene::Vec3 transmission(const scene::Vec3 &from, const scene::Vec3 &direction,
                           double distance) const override;
  double cast(const scene::Vec3 &from, const scene::Vec3 &direction) const override;
  double trace(const scene::Vec3 &from, const scene::Vec3 &direction,
               scene::Vec3 &colour) const override;

  int rayDepth() const { return rayDepth_; }
  // Between frames only. Throws std::invalid_argument outside 0 to
  // kMostRayDepth.
  void setRayDepth(int depth);

  // Rays cast into the tree (traced, cast, and each leg of a shadow ray)
  // since the last reset, counted per render thread without a lock: each
  // thread counts in its own slot. Both on the main thread, between frames;
  // a thread numbered past the reset's count is not counted.
  void resetRayCounts(int threads);
  std::uint64_t rayCount() const;

 private:
  // A cache line each, so that threads counting do not share one.
  struct alignas(64) Counter {
    std::uint64_t rays = 0;
  };
  void count(int thread) const {
    if (thread >= 0 && std::size_t(thread) < counters_.size()) ++counters_[thread].rays;
  }

  const render::Bvh &bvh_;
  const HitShading *shading_;
  int rayDepth_;
  mutable std::vector<Counter> counters_;
};

// beforeRender / beforeFrame / afterFrame / afterRender are the sequence's
// beginRender / beginFrame / endFrame / endRender; shade() turns the hit into
// a Sample (sampleAt) and returns the sequence's colour. The rays shading
// traces are shaded the same way, through the frame's shading. The sample carries
// no pixel (the hooks are not told it) and no object-space values; it names
// its polygon and the triangle's three corners around the point as the
// object's mesh views do (the fourth corner slot stays empty).
//
// The scene, the render scene (built from that scene) and the instances must
// outlive the hooks.
class ModuleHooks : public render::FrameHooks, private HitShading {
 public:
  ModuleHooks(scene::Scene &scene, const render::RenderScene &renderScene, RecordLayout layout,
              SceneInstances &instances = SceneInstances::instance());

  void beforeRender() override;
  void beforeFrame(const render::FrameInfo &frame) override;
  render::Colour shade(const render::Hit &hit, const render::Ray &ray, int thread) override;
  // The sample shade() shades for a found hit.
  Sample sampleAt(const render::Hit &hit, const render::Ray &ray, int thread) const;
  void afterFrame(const render::FrameInfo &frame) override;
  void afterRender() override;

  const RenderSequence &sequence() const { return sequence_; }
  // What the frame's samples cast their rays into: shadow rays filtered by
  // the surfaces they cross, traced rays shaded.
  const Occlusion &occlusion() const { return occlusion_; }

  // How deep chains of traced rays go (BvhOcclusion::setRayDepth); between
  // frames.
  int rayDepth() const { return occlusion_.rayDepth(); }
  void setRayDepth(int depth) { occlusion_.setRayDepth(depth); }
  // Rays shading cast into the tree during the last frame (camera rays not
  // included); after it, on the main thread.
  std::uint64_t raysCast() const { return occlusion_.rayCount(); }

 private:
  scene::Vec3 shadeHit(const render::Hit &hit, const render::Ray &ray, int bounces, int thread,
                       double weight) const override;
  scene::Vec3 filterHit(const render::Hit &hit, const render::Ray &ray, int bounces,
                        int thread) const override;

  const render::RenderScene &renderScene_;
  BvhOcclusion occlusion_;  // before sequence_, which keeps a reference to it
  RenderSequence sequence_;
};

}  // namespace host::shading

#endif
