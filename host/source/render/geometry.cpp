/*
 * Collects the triangles to be ray traced: vertex positions, surface pointers, triangles that
 * index both, and corner normals in a vector parallel to the triangles. Vertices and surfaces must
 * be added before the triangles that name them, since every added triangle is range-checked.
 * surfacePoint turns a hit's triangle index and barycentric weights into the position, normals and
 * surface a shader needs.
 */
#include "host/render/geometry.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace host::render {
namespace {

// Each list is refused once it holds kMaxIndex entries, so every index stays below kMaxIndex and
// fits in a uint32.
constexpr std::size_t kMaxIndex = std::numeric_limits<std::uint32_t>::max() - 1;

// Room for `more` elements, growing geometrically: reserving exactly, object
// after object, would copy the whole geometry once per object.
template <typename T>
void growFor(std::vector<T> &v, std::size_t more) {
  const std::size_t needed = v.size() + more;
  // Example: with capacity 100, size 90 and 20 more, it reserves 200, not 110.
  if (needed > v.capacity()) v.reserve(std::max(needed, 2 * v.capacity()));
}

Vec3 faceNormal(const std::array<Vec3, 3> &p) {
  return normalize(cross(p[1] - p[0], p[2] - p[0]));
}

}  // namespace

std::uint32_t Geometry::addVertex(Vec3 position) {
  if (vertices_.size() >= kMaxIndex) throw std::length_error("too many vertices to render");
  vertices_.push_back(position);
  return std::uint32_t(vertices_.size() - 1);
}

std::uint32_t Geometry::addSurface(const scene::Surface *surface) {
  if (surfaces_.size() >= kMaxIndex) throw std::length_error("too many surfaces to render");
  surfaces_.push_back(surface);
  return std::uint32_t(surfaces_.size() - 1);
}

void Geometry::addTriangle(const Triangle &triangle, const std::array<Vec3, 3> &cornerNormals) {
  // Indices are checked first, so a rejected triangle adds nothing; triangles_ and normals_ grow
  // together and share indices.
  checkIndices(triangle);
  if (triangles_.size() >= kMaxIndex) throw std::length_error("too many triangles to render");
  triangles_.push_back(triangle);
  normals_.push_back(cornerNormals);
}

void Geometry::addTriangle(const Triangle &triangle) {
  checkIndices(triangle);
  const Vec3 n = faceNormal({vertices_[triangle.vertices[0]], vertices_[triangle.vertices[1]],
                             vertices_[triangle.vertices[2]]});
  addTriangle(triangle, {n, n, n});
}

void Geometry::checkIndices(const Triangle &triangle) const {
  for (std::uint32_t v : triangle.vertices) {
    if (v >= vertices_.size()) throw std::out_of_range("triangle vertex out of range");
  }
  if (triangle.surface >= surfaces_.size())
    throw std::out_of_range("triangle surface out of range");
}

std::array<Vec3, 3> Geometry::corners(std::uint32_t triangle) const {
  const Triangle &t = triangles_[triangle];
  return {vertices_[t.vertices[0]], vertices_[t.vertices[1]], vertices_[t.vertices[2]]};
}

SurfacePoint Geometry::surfacePoint(const Hit &hit, const Ray &ray) const {
  const Triangle &triangle = triangles_[hit.triangle];
  const std::array<Vec3, 3> p = corners(hit.triangle);
  const std::array<Vec3, 3> &n = normals_[hit.triangle];
  // The hit stores two barycentric weights, and the first corner's weight is the rest: b1 0.2 and
  // b2 0.3 give b0 0.5.
  const float b0 = 1.0f - hit.b1 - hit.b2;
  SurfacePoint point;
  // From the corners rather than along the ray: the same point whatever the
  // ray's origin, and no error growing with the distance travelled.
  point.position = p[0] * b0 + p[1] * hit.b1 + p[2] * hit.b2;
  const Vec3 front = n[0] + n[1] + n[2];
  point.geometricNormal = faceNormal(p);
  // The face normal is turned to the side the corner normals point to, so winding order doesn't
  // decide the front.
  if (dot(point.geometricNormal, front) < 0.0f) point.geometricNormal = -point.geometricNormal;
  point.normal = normalize(n[0] * b0 + n[1] * hit.b1 + n[2] * hit.b2);
  // Opposite corner normals can cancel; the face itself is the best guess.
  if (dot(point.normal, point.normal) == 0.0f) point.normal = point.geometricNormal;
  // The hit is back-facing when the ray travels along the front normal, that is, when it reaches
  // the face from behind.
  point.backFacing = dot(point.geometricNormal, ray.direction) > 0.0f;
  // This points into triangles_, so it holds only until more triangles are added.
  point.triangle = &triangle;
  point.surface = surfaces_[triangle.surface];
  point.b1 = hit.b1;
  point.b2 = hit.b2;
  return point;
}

void Geometry::reserve(std::size_t vertices, std::size_t triangles) {
  growFor(vertices_, vertices);
  growFor(triangles_, triangles);
  growFor(normals_, triangles);
}

}  // namespace host::render
