// The renderer's 3-vector: single precision, as the ray caster's hot path
// wants it (the scene model keeps doubles; see host/scene/vec.h).
#ifndef HOST_RENDER_VEC3_H
#define HOST_RENDER_VEC3_H

#include <cmath>

namespace host::render {

// A point or direction in world space. Components are also reachable by
// axis number (0 x, 1 y, 2 z), which the ray–triangle test and the BVH use
// to pick axes at run time.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
  float &operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator-(Vec3 a) {
  return {-a.x, -a.y, -a.z};
}
inline Vec3 operator*(Vec3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator*(float s, Vec3 a) {
  return a * s;
}
inline Vec3 &operator+=(Vec3 &a, Vec3 b) {
  return a = a + b;
}

inline float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The ordinary cross product; with the application's axes (+X right, +Y up,
// +Z forward) cross(+Y, +Z) is +X.
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) {
  return std::sqrt(dot(a, a));
}
// `a` scaled to length 1; a zero vector stays zero rather than becoming NaN.
inline Vec3 normalize(Vec3 a) {
  const float len = length(a);
  return len > 0.0f ? a * (1.0f / len) : a;
}
inline Vec3 min(Vec3 a, Vec3 b) {
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
inline Vec3 max(Vec3 a, Vec3 b) {
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

}  // namespace host::render

#endif
