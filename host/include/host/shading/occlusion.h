// The renderer's answer to rays a shading sample sends: shadow rays toward
// lights and the rays a shader traces or casts. The seam between shading and
// whatever holds the geometry.
#ifndef HOST_SHADING_OCCLUSION_H
#define HOST_SHADING_OCCLUSION_H

#include "host/scene/vec.h"

namespace host::shading {

// Each call may come from any render thread, many at once, from inside the
// shading of a sample: implementations take no lock they may already hold,
// allocate nothing and never throw. Directions are unit length.
//
// The base class answers as an empty world: nothing occludes and every ray
// escapes. It stands in until the renderer gives its ray caster.
//
// The rays a sample sends may shade other samples (trace() meets a surface
// and shades it; transmission() asks a transparent surface how much light
// it lets through): implementations read the calling thread's
// SampleContext for how deep in such a chain the ray is.
class Occlusion {
 public:
  virtual ~Occlusion() = default;

  // Whether something lies between `from` and the point `distance` away
  // along `direction` (infinite for a distant light). Keeping the ray off
  // the surface it starts on is the implementation's business.
  virtual bool occluded(const scene::Vec3 &from, const scene::Vec3 &direction,
                        double distance) const {
    return false;
  }

  // How much light passes from `from` to the point `distance` away along
  // `direction`: white when nothing is in the way, black when something
  // opaque is, each surface on the way filtering what it lets through. The
  // base class asks occluded().
  virtual scene::Vec3 transmission(const scene::Vec3 &from, const scene::Vec3 &direction,
                                   double distance) const {
    return occluded(from, direction, distance) ? scene::Vec3{0, 0, 0} : scene::Vec3{1, 1, 1};
  }

  // The distance to the first thing the ray meets; negative for nothing.
  virtual double cast(const scene::Vec3 &from, const scene::Vec3 &direction) const { return -1.0; }

  // Like cast(), and writes the colour the ray sees: the shaded point it
  // meets, or the background (black here) when it meets nothing.
  virtual double trace(const scene::Vec3 &from, const scene::Vec3 &direction,
                       scene::Vec3 &colour) const {
    colour = {0.0, 0.0, 0.0};
    return -1.0;
  }

  // A shared empty world.
  static const Occlusion &none();
};

}  // namespace host::shading

#endif
