/*
 * Checks each shape's numbers and builds its mesh: points as floats, and polygons as lists of
 * point indices that carry the shape's surface name. Every check runs before any point is added,
 * so a bad shape throws std::invalid_argument and no partial mesh is returned. Planes and boxes
 * are made of grids from addGrid, one per face; spheres are built ring by ring from pole to pole;
 * explicit meshes are checked, then copied. The equality operators compare doubles exactly, with
 * no tolerance.
 */
#include "host/scene/shapes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace host::scene {
namespace {

constexpr double kPi = 3.14159265358979323846;

// !(value > 0.0) turns NaN away as well as zero and negatives, since any comparison with NaN is
// false; isfinite then rules out infinity.
void checkSize(double value, const char *what) {
  if (!(value > 0.0) || !std::isfinite(value)) {
    throw std::invalid_argument(std::string(what) + " must be a positive number");
  }
}

// Both bounds are inclusive: least is 1 for grids, 3 for sphere sides and 2 for sphere bands.
void checkSegments(int count, int least, const char *what) {
  if (count < least || count > kMaxSegments) {
    throw std::invalid_argument(std::string(what) + " must be from " + std::to_string(least) +
                                " to " + std::to_string(kMaxSegments));
  }
}

void checkCenter(const Vec3 &center) {
  for (double c : center) {
    if (!std::isfinite(c)) throw std::invalid_argument("the centre must be finite");
  }
}

Vec3f toFloat(const Vec3 &v) {
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

Vec3 add(const Vec3 &a, const Vec3 &b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Vec3 scaled(const Vec3 &v, double s) {
  return {v[0] * s, v[1] * s, v[2] * s};
}

// A grid of quads from `origin` along `u` and `v`; it faces u x v.
void addGrid(Mesh &mesh, const Vec3 &origin, const Vec3 &u, const Vec3 &v, int segmentsU,
             int segmentsV, const std::string &surface) {
  // Indices start at the mesh's current size, so several grids can share one mesh, as the six box
  // faces do.
  const auto first = static_cast<std::uint32_t>(mesh.points.size());
  for (int i = 0; i <= segmentsU; ++i) {
    for (int j = 0; j <= segmentsV; ++j) {
      // Points run in rows of segmentsV + 1, one row for each step along u; with segmentsU = 2 and
      // i = 1, the row starts at origin + u/2.
      Vec3 p = add(origin, add(scaled(u, double(i) / segmentsU), scaled(v, double(j) / segmentsV)));
      mesh.points.push_back(toFloat(p));
    }
  }
  // With segmentsV = 2, at(1, 0) is first + 3, the first point of the second row.
  const auto at = [&](int i, int j) { return first + std::uint32_t(i * (segmentsV + 1) + j); };
  for (int i = 0; i < segmentsU; ++i) {
    for (int j = 0; j < segmentsV; ++j) {
      // Going along u, then across v, then back keeps each quad facing u x v.
      mesh.polygons.push_back({{at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, surface});
    }
  }
}

}  // namespace

bool PlaneShape::operator==(const PlaneShape &o) const {
  return width == o.width && depth == o.depth && segments == o.segments && center == o.center &&
         surface == o.surface;
}

bool BoxShape::operator==(const BoxShape &o) const {
  return size == o.size && segments == o.segments && center == o.center && surface == o.surface;
}

bool SphereShape::operator==(const SphereShape &o) const {
  return radius == o.radius && sides == o.sides && bands == o.bands && center == o.center &&
         surface == o.surface;
}

bool ExplicitShape::operator==(const ExplicitShape &o) const {
  return mesh.points == o.mesh.points && mesh.polygons == o.mesh.polygons;
}

bool ObjShape::operator==(const ObjShape &o) const {
  return path == o.path && group == o.group;
}

// Facing +Y: the grid runs along Z first, then X (z x x = y).
Mesh buildMesh(const PlaneShape &shape) {
  checkSize(shape.width, "the plane's width");
  checkSize(shape.depth, "the plane's depth");
  checkSegments(shape.segments[0], 1, "the plane's segments");
  checkSegments(shape.segments[1], 1, "the plane's segments");
  checkCenter(shape.center);
  Mesh mesh;
  const auto [s0, s1] = shape.segments;
  mesh.points.reserve(std::size_t(s0 + 1) * (s1 + 1));
  mesh.polygons.reserve(std::size_t(s0) * s1);
  // The grid's corner: width 2 and depth 4 around the origin give (-1, 0, -2).
  const Vec3 origin = add(shape.center, {-shape.width / 2, 0.0, -shape.depth / 2});
  // u runs along Z in segments[1] steps and v along X in segments[0] steps, so segments[0] divides
  // the width and segments[1] the depth.
  addGrid(mesh, origin, {0.0, 0.0, shape.depth}, {shape.width, 0.0, 0.0}, shape.segments[1],
          shape.segments[0], shape.surface);
  return mesh;
}

// Each face is a grid along two axes whose cross product points out of the box.
Mesh buildMesh(const BoxShape &shape) {
  for (double s : shape.size) checkSize(s, "the box's size");
  for (int s : shape.segments) checkSegments(s, 1, "the box's segments");
  checkCenter(shape.center);
  const Vec3 half = scaled(shape.size, 0.5);
  const Vec3 lo = add(shape.center, scaled(half, -1.0));
  const Vec3 hi = add(shape.center, half);
  const Vec3 x{shape.size[0], 0, 0}, y{0, shape.size[1], 0}, z{0, 0, shape.size[2]};
  const auto [sx, sy, sz] = shape.segments;
  Mesh mesh;
  // Counts for the two faces across one axis: extra 1 counts points and 0 counts quads; for
  // segments 1, 1, 1 this gives 24 points and 6 quads in all, since faces keep their own edge
  // points.
  const auto faces = [](int u, int v, int extra) {
    return 2 * std::size_t(u + extra) * (v + extra);
  };
  mesh.points.reserve(faces(sy, sz, 1) + faces(sz, sx, 1) + faces(sx, sy, 1));
  mesh.polygons.reserve(faces(sy, sz, 0) + faces(sz, sx, 0) + faces(sx, sy, 0));
  // Each opposite face swaps u and v so that its normal flips: y x z points to +X, z x y to -X.
  addGrid(mesh, {hi[0], lo[1], lo[2]}, y, z, sy, sz, shape.surface);  // +X
  addGrid(mesh, lo, z, y, sz, sy, shape.surface);                     // -X
  addGrid(mesh, {lo[0], hi[1], lo[2]}, z, x, sz, sx, shape.surface);  // +Y
  addGrid(mesh, lo, x, z, sx, sz, shape.surface);                     // -Y
  addGrid(mesh, {lo[0], lo[1], hi[2]}, x, y, sx, sy, shape.surface);  // +Z
  addGrid(mesh, lo, y, x, sy, sx, shape.surface);                     // -Z
  return mesh;
}

// Rings from the top pole down; seen from outside, each polygon's first three
// vertices turn so that (p1 - p0) x (p2 - p0) points away from the centre.
Mesh buildMesh(const SphereShape &shape) {
  checkSize(shape.radius, "the sphere's radius");
  checkSegments(shape.sides, 3, "the sphere's sides");
  checkSegments(shape.bands, 2, "the sphere's bands");
  checkCenter(shape.center);
  Mesh mesh;
  // A point at each pole plus bands - 1 rings of sides points; sides triangles at each pole and
  // bands - 2 rows of quads make bands x sides polygons.
  mesh.points.reserve(2 + std::size_t(shape.bands - 1) * shape.sides);
  mesh.polygons.reserve(std::size_t(shape.bands) * shape.sides);
  const double r = shape.radius;
  mesh.points.push_back(toFloat(add(shape.center, {0.0, r, 0.0})));
  for (int band = 1; band < shape.bands; ++band) {
    // phi is the angle from the top pole, so bands = 2 gives a single ring at the equator.
    const double phi = kPi * band / shape.bands;
    for (int side = 0; side < shape.sides; ++side) {
      const double theta = 2.0 * kPi * side / shape.sides;
      // theta = 0 lies toward +Z and the ring turns toward +X: with bands 2, sides 4 and radius 1
      // the ring is (0,0,1), (1,0,0), (0,0,-1), (-1,0,0).
      const Vec3 p{r * std::sin(phi) * std::sin(theta), r * std::cos(phi),
                   r * std::sin(phi) * std::cos(theta)};
      mesh.points.push_back(toFloat(add(shape.center, p)));
    }
  }
  // The bottom pole comes last, at index 1 + (bands - 1) x sides.
  const auto bottom = static_cast<std::uint32_t>(mesh.points.size());
  mesh.points.push_back(toFloat(add(shape.center, {0.0, -r, 0.0})));
  const auto ring = [&](int band, int side) {
    // side % sides maps side = sides back to 0, which closes each ring.
    return 1u + std::uint32_t((band - 1) * shape.sides + (side % shape.sides));
  };
  for (int side = 0; side < shape.sides; ++side) {
    mesh.polygons.push_back({{0u, ring(1, side), ring(1, side + 1)}, shape.surface});
  }
  // Runs not at all when bands is 2: both caps then meet at the one ring.
  for (int band = 1; band + 1 < shape.bands; ++band) {
    for (int side = 0; side < shape.sides; ++side) {
      mesh.polygons.push_back(
          {{ring(band, side), ring(band + 1, side), ring(band + 1, side + 1), ring(band, side + 1)},
           shape.surface});
    }
  }
  const int last = shape.bands - 1;
  for (int side = 0; side < shape.sides; ++side) {
    // The ring points are taken in the reverse of the top cap's order, so these triangles also
    // face outward.
    mesh.polygons.push_back({{bottom, ring(last, side + 1), ring(last, side)}, shape.surface});
  }
  return mesh;
}

Mesh buildMesh(const ExplicitShape &shape) {
  const size_t count = shape.mesh.points.size();
  for (const Vec3f &p : shape.mesh.points) {
    for (float c : p) {
      if (!std::isfinite(c)) throw std::invalid_argument("point positions must be finite");
    }
  }
  for (const Polygon &polygon : shape.mesh.polygons) {
    // With 4 points, vertex 4 fails as past the 4 points; nothing is copied until every polygon
    // passes.
    if (polygon.vertices.size() < 3) {
      throw std::invalid_argument("a polygon needs at least 3 vertices");
    }
    for (std::uint32_t v : polygon.vertices) {
      if (v >= count) {
        throw std::invalid_argument("vertex " + std::to_string(v) + " is past the " +
                                    std::to_string(count) + " points");
      }
    }
  }
  Mesh mesh;
  mesh.points = shape.mesh.points;
  mesh.polygons = shape.mesh.polygons;
  return mesh;
}

}  // namespace host::scene
