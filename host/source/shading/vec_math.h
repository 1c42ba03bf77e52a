// Double-precision vector arithmetic on the scene's Vec3, for the shading
// code only.
#ifndef HOST_SOURCE_SHADING_VEC_MATH_H
#define HOST_SOURCE_SHADING_VEC_MATH_H

#include <cmath>

#include "host/scene/vec.h"

namespace host::shading::math {

using scene::Vec3;

inline Vec3 add(const Vec3 &a, const Vec3 &b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline Vec3 sub(const Vec3 &a, const Vec3 &b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Vec3 scale(const Vec3 &a, double s) {
  return {a[0] * s, a[1] * s, a[2] * s};
}
inline Vec3 mul(const Vec3 &a, const Vec3 &b) {
  return {a[0] * b[0], a[1] * b[1], a[2] * b[2]};
}
inline Vec3 neg(const Vec3 &a) {
  return {-a[0], -a[1], -a[2]};
}
inline double dot(const Vec3 &a, const Vec3 &b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline double length(const Vec3 &a) {
  return std::sqrt(dot(a, a));
}
// A zero vector stays zero rather than becoming NaN.
inline Vec3 normalize(const Vec3 &a) {
  const double len = length(a);
  return len > 0.0 ? scale(a, 1.0 / len) : a;
}
// a + (b - a) t
inline Vec3 mix(const Vec3 &a, const Vec3 &b, double t) {
  return add(a, scale(sub(b, a), t));
}

inline Vec3 fromArray(const double v[3]) {
  return {v[0], v[1], v[2]};
}
inline void toArray(const Vec3 &v, double out[3]) {
  out[0] = v[0];
  out[1] = v[1];
  out[2] = v[2];
}

}  // namespace host::shading::math

#endif
