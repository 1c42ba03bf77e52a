// The ray–triangle test: watertight, so that a ray crossing an edge or a
// vertex shared by triangles meets at least one of them (no pinholes between
// the triangles of one mesh), and two-sided.
//
// It is the method of Woop, Benthin and Wald ("Watertight Ray/Triangle
// Intersection", 2013): the ray is turned into the +z axis by a permutation
// of axes and a shear, the triangle is moved into that space, and the 2D
// edge functions at the origin decide. Edge functions that come out exactly
// 0 in single precision are recomputed in double, which keeps the decision
// consistent on both triangles of a shared edge.
#ifndef HOST_RENDER_INTERSECT_H
#define HOST_RENDER_INTERSECT_H

#include <cmath>
#include <utility>

#include "host/render/ray.h"
#include "host/render/vec3.h"

namespace host::render {

// A ray with what every triangle and box test of it shares, computed once
// per ray. Directions with zero components are fine; a zero direction is
// not.
struct PreparedRay {
  explicit PreparedRay(const Ray &ray);

  Vec3 origin;
  Vec3 direction;
  // 1 / direction per component: infinite for a zero component, of the
  // zero's sign.
  Vec3 inverseDirection;
  int kx = 0, ky = 1, kz = 2;             // the direction's dominant axis is kz
  float sx = 0.0f, sy = 0.0f, sz = 1.0f;  // the shear onto +z
};

// Where a triangle was met: distance along the ray and the weights of its
// vertices 1 and 2.
struct TriangleHit {
  float t = 0.0f;
  float b1 = 0.0f;
  float b2 = 0.0f;
};

// True when the ray meets the triangle (p0, p1, p2), from either side, at
// tMin < t < tMax; `hit` is then filled. A ray lying in the triangle's plane
// and a degenerate triangle never hit.
inline bool intersectTriangle(const PreparedRay &ray, Vec3 p0, Vec3 p1, Vec3 p2, float tMin,
                              float tMax, TriangleHit &hit);

// ---------------------------------------------------------------------------

inline PreparedRay::PreparedRay(const Ray &ray)
    : origin(ray.origin),
      direction(ray.direction),
      inverseDirection{1.0f / ray.direction.x, 1.0f / ray.direction.y, 1.0f / ray.direction.z} {
  const Vec3 a{std::fabs(direction.x), std::fabs(direction.y), std::fabs(direction.z)};
  kz = a.x > a.y ? (a.x > a.z ? 0 : 2) : (a.y > a.z ? 1 : 2);
  kx = (kz + 1) % 3;
  ky = (kx + 1) % 3;
  // Keeps the winding, so that the signs of the edge functions mean the same
  // for every ray.
  if (direction[kz] < 0.0f) std::swap(kx, ky);
  sz = 1.0f / direction[kz];
  sx = direction[kx] * sz;
  sy = direction[ky] * sz;
}

inline bool intersectTriangle(const PreparedRay &ray, Vec3 p0, Vec3 p1, Vec3 p2, float tMin,
                              float tMax, TriangleHit &hit) {
  const Vec3 a = p0 - ray.origin, b = p1 - ray.origin, c = p2 - ray.origin;
  const float az = a[ray.kz], bz = b[ray.kz], cz = c[ray.kz];
  const float ax = a[ray.kx] - ray.sx * az, ay = a[ray.ky] - ray.sy * az;
  const float bx = b[ray.kx] - ray.sx * bz, by = b[ray.ky] - ray.sy * bz;
  const float cx = c[ray.kx] - ray.sx * cz, cy = c[ray.ky] - ray.sy * cz;
  float u = cx * by - cy * bx;  // weight of p0
  float v = ax * cy - ay * cx;  // weight of p1
  float w = bx * ay - by * ax;  // weight of p2
  if (u == 0.0f || v == 0.0f || w == 0.0f) {
    u = float(double(cx) * double(by) - double(cy) * double(bx));
    v = float(double(ax) * double(cy) - double(ay) * double(cx));
    w = float(double(bx) * double(ay) - double(by) * double(ax));
  }
  if ((u < 0.0f || v < 0.0f || w < 0.0f) && (u > 0.0f || v > 0.0f || w > 0.0f)) return false;
  const float det = u + v + w;
  if (det == 0.0f) return false;
  const float scaledT = u * (ray.sz * az) + v * (ray.sz * bz) + w * (ray.sz * cz);
  const float inverseDet = 1.0f / det;
  const float t = scaledT * inverseDet;
  if (!(t > tMin && t < tMax)) return false;
  hit.t = t;
  hit.b1 = v * inverseDet;
  hit.b2 = w * inverseDet;
  return true;
}

}  // namespace host::render

#endif
