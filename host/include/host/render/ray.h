// A ray with the interval of distances a query accepts.
#ifndef HOST_RENDER_RAY_H
#define HOST_RENDER_RAY_H

#include <limits>

#include "host/render/vec3.h"

namespace host::render {

// Points origin + t * direction for tMin < t < tMax. The direction need not
// be of unit length (distances t are then in units of its length); camera
// rays and the default shading's shadow rays use unit directions.
struct Ray {
  Vec3 origin;
  Vec3 direction{0.0f, 0.0f, 1.0f};
  float tMin = 0.0f;
  float tMax = std::numeric_limits<float>::infinity();

  Vec3 at(float t) const { return origin + direction * t; }
};

}  // namespace host::render

#endif
