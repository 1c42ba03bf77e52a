// The triangles the renderer casts rays at, in world space, with what
// shading needs to know of each: which object item and polygon it comes
// from, its surface, and its corner normals.
#ifndef HOST_RENDER_GEOMETRY_H
#define HOST_RENDER_GEOMETRY_H

#include <array>
#include <cstdint>
#include <vector>

#include <lwsdk/types.h>

#include "host/render/hit.h"
#include "host/render/ray.h"
#include "host/render/vec3.h"

namespace host::scene {
struct Surface;
}

namespace host::render {

// One triangle of a polygon (polygons are split into fans: vertices 0, i,
// i + 1).
struct Triangle {
  std::array<std::uint32_t, 3> vertices{};  // indices of Geometry::vertex
  LWItemID item = LWITEM_NULL;              // the object item
  std::uint32_t polygon = 0;                // the polygon's index in the item's mesh
  std::uint32_t surface = 0;                // index of Geometry::surface
  // Index of Geometry::vertex where the item's mesh points begin: a corner's
  // point in the mesh is its vertex index minus this.
  std::uint32_t firstVertex = 0;
};

// A hit resolved for shading.
struct SurfacePoint {
  Vec3 position;
  // Unit normal of the triangle itself, on the side its corner normals
  // point to (the polygon's front), whichever side the ray came from.
  Vec3 geometricNormal;
  // The corner normals interpolated and made unit length: the smoothed
  // normal on smoothed surfaces, else the polygon's normal.
  Vec3 normal;
  // True when the ray met the polygon's back (it travels along the normal).
  bool backFacing = false;
  const Triangle *triangle = nullptr;
  const scene::Surface *surface = nullptr;  // null for geometry without a scene
  float b1 = 0.0f, b2 = 0.0f;               // as in the Hit
};

// Built on the main thread before rendering, then read by every render
// thread at once. Indices are 32-bit: a scene holds at most a few million polygons.
class Geometry {
 public:
  // Adds a point; returns its index.
  std::uint32_t addVertex(Vec3 position);
  // Adds an entry to the surface table; returns its index. Null is a valid
  // entry (shading then uses default surface values).
  std::uint32_t addSurface(const scene::Surface *surface);
  // Adds a triangle whose corner normals are the given unit vectors. The
  // triangle's vertices and surface must have been added: throws
  // std::out_of_range otherwise.
  void addTriangle(const Triangle &triangle, const std::array<Vec3, 3> &cornerNormals);
  // Adds a flat triangle: its own normal at every corner.
  void addTriangle(const Triangle &triangle);

  std::uint32_t vertexCount() const { return std::uint32_t(vertices_.size()); }
  std::uint32_t triangleCount() const { return std::uint32_t(triangles_.size()); }
  std::uint32_t surfaceCount() const { return std::uint32_t(surfaces_.size()); }

  Vec3 vertex(std::uint32_t index) const { return vertices_[index]; }
  const Triangle &triangle(std::uint32_t index) const { return triangles_[index]; }
  const scene::Surface *surface(std::uint32_t index) const { return surfaces_[index]; }
  // The positions of a triangle's three corners.
  std::array<Vec3, 3> corners(std::uint32_t triangle) const;
  // The unit normals at a triangle's three corners.
  const std::array<Vec3, 3> &cornerNormals(std::uint32_t triangle) const {
    return normals_[triangle];
  }

  // What shading needs at a found hit (hit.found() must be true). Reads
  // only; safe on any number of threads.
  SurfacePoint surfacePoint(const Hit &hit, const Ray &ray) const;

  // Makes room for that many more of each, so that adding a large mesh
  // does not reallocate as it goes.
  void reserve(std::size_t vertices, std::size_t triangles);

 private:
  void checkIndices(const Triangle &triangle) const;

  std::vector<Vec3> vertices_;
  std::vector<Triangle> triangles_;
  std::vector<std::array<Vec3, 3>> normals_;  // corner normals, parallel to triangles_
  std::vector<const scene::Surface *> surfaces_;
};

}  // namespace host::render

#endif
