// The host's own shading, with no module involved: every surface lit by the
// scene's lights as a plain diffuse (Lambert) reflector, with shadows.
#ifndef HOST_RENDER_LAMBERT_H
#define HOST_RENDER_LAMBERT_H

#include "host/render/colour.h"
#include "host/render/frame_hooks.h"
#include "host/render/render_scene.h"

namespace host::render {

// colour x (luminosity + diffuse x (ambient + sum over lights of
// light x max(0, n . l) x visible)), from the surface's channels (the
// scene's default channels for triangles without a surface). The normal n
// is the smoothed normal turned towards the viewer, so both sides of a
// polygon are lit alike; a light behind the polygon as the viewer sees it
// does not light it. "Visible" is 1 unless a shadow ray from the point to
// the light meets a triangle on the way.
//
// shade() allocates nothing, takes no lock and reads only the RenderScene,
// which must outlive this object.
class LambertShading : public FrameHooks {
 public:
  explicit LambertShading(const RenderScene &scene, Colour ambient = {});

  Colour shade(const Hit &hit, const Ray &ray, int thread) override;

 private:
  bool visible(Vec3 point, Vec3 facing, const Incoming &light) const;

  const RenderScene &scene_;
  Colour ambient_;
};

}  // namespace host::render

#endif
