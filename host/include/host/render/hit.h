// Where a ray met the geometry, as the ray caster reports it.
#ifndef HOST_RENDER_HIT_H
#define HOST_RENDER_HIT_H

#include <cstdint>
#include <limits>

namespace host::render {

// The triangle index of a Hit that met nothing.
inline constexpr std::uint32_t kNoTriangle = std::numeric_limits<std::uint32_t>::max();

// The nearest triangle a ray met. The point is t along the ray, or the
// triangle's vertices weighted (1 - b1 - b2, b1, b2); Geometry::surfacePoint
// turns a hit into position, normals and the polygon it belongs to.
struct Hit {
  float t = std::numeric_limits<float>::infinity();
  float b1 = 0.0f;                       // weight of the triangle's vertex 1
  float b2 = 0.0f;                       // weight of the triangle's vertex 2
  std::uint32_t triangle = kNoTriangle;  // index in the Geometry

  bool found() const { return triangle != kNoTriangle; }
};

}  // namespace host::render

#endif
