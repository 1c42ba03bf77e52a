// The renderer's hooks driven by the scene's plug-ins: the render sequence
// reached through FrameHooks, with the renderer's tree answering the rays
// shading sends.
#ifndef HOST_SHADING_MODULE_HOOKS_H
#define HOST_SHADING_MODULE_HOOKS_H

#include "host/render/bvh.h"
#include "host/render/frame_hooks.h"
#include "host/render/render_scene.h"
#include "host/scene/scene.h"
#include "host/shading/occlusion.h"
#include "host/shading/record_layout.h"
#include "host/shading/render_sequence.h"
#include "host/shading/scene_instances.h"

namespace host::shading {

// Occlusion over a ray caster's tree, which must outlive it. Rays start a
// small distance off their origin, scaled with the origin's size, so that
// they do not meet the surface they leave.
//
// trace() finds the distance as cast() does but always writes black: the
// point it meets is not shaded yet (that would re-enter the shading of a
// sample from inside it), and the background of a render is black.
class BvhOcclusion : public Occlusion {
 public:
  explicit BvhOcclusion(const render::Bvh &bvh) : bvh_(bvh) {}

  bool occluded(const scene::Vec3 &from, const scene::Vec3 &direction,
                double distance) const override;
  double cast(const scene::Vec3 &from, const scene::Vec3 &direction) const override;
  double trace(const scene::Vec3 &from, const scene::Vec3 &direction,
               scene::Vec3 &colour) const override;

 private:
  const render::Bvh &bvh_;
};

// beforeRender / beforeFrame / afterFrame / afterRender are the sequence's
// beginRender / beginFrame / endFrame / endRender; shade() turns the hit into
// a Sample (sampleAt) and returns the sequence's colour. The sample carries
// no pixel (the hooks are not told it) and no object-space values; it names
// its polygon and the triangle's three corners around the point as the
// object's mesh views do (the fourth corner slot stays empty).
//
// The scene, the render scene (built from that scene) and the instances must
// outlive the hooks.
class ModuleHooks : public render::FrameHooks {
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

 private:
  const render::RenderScene &renderScene_;
  BvhOcclusion occlusion_;  // before sequence_, which keeps a reference to it
  RenderSequence sequence_;
};

}  // namespace host::shading

#endif
