/*
 * Converts every object item of the scene into world-space triangles held in one Geometry. For
 * each item that has an object file, ObjectBuilder moves the mesh points by the item's world
 * transform and finds a normal and a surface for each renderable polygon. When any of those
 * surfaces smooths, it also indexes the polygons around each point, so corner normals can average
 * neighbours within the smoothing angle. Each polygon then becomes a triangle fan whose vertex
 * indices are offset by the vertex count before this item. Each distinct surface pointer gets one
 * geometry slot, shared across items through a map owned by buildGeometry.
 */
#include "host/render/scene_geometry.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "host/render/world_transform.h"
#include "host/scene/surface.h"

namespace host::render {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

Vec3 toVec3(const scene::Vec3 &v) {
  return {float(v[0]), float(v[1]), float(v[2])};
}

// The polygon's first three points decide its normal; Newell's sum over
// every edge stands in when those are in a line.
Vec3 polygonNormal(const std::vector<Vec3> &points, const scene::Polygon &polygon) {
  const auto &v = polygon.vertices;
  // For the square (0,0,0),(1,0,0),(1,1,0),(0,1,0) this cross product is (0,0,1) before
  // normalizing.
  const Vec3 first = cross(points[v[1]] - points[v[0]], points[v[2]] - points[v[0]]);
  if (dot(first, first) > 0.0f) return normalize(first);
  Vec3 newell;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vec3 a = points[v[i]], b = points[v[(i + 1) % v.size()]];
    newell += Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
  }
  return normalize(newell);
}

// Only polygons with at least three corners, all indexing existing points, are used. Every loop
// below skips the others in the same way, so the per-polygon arrays and the point index agree.
bool renderable(const scene::Polygon &polygon, std::size_t pointCount) {
  if (polygon.vertices.size() < 3) return false;
  for (std::uint32_t v : polygon.vertices) {
    if (v >= pointCount) return false;
  }
  return true;
}

// Turns one object item's mesh into triangles of the geometry.
class ObjectBuilder {
 public:
  ObjectBuilder(Geometry &geometry,
                std::unordered_map<const scene::Surface *, std::uint32_t> &slots)
      : geometry_(geometry), surfaceSlots_(slots) {}

  void add(const scene::Scene &scene, const scene::Item &item, const scene::ObjectFile &file) {
    const scene::Mesh &mesh = file.mesh;
    const Affine world = worldTransform(scene, item);
    // The buffers are reused from item to item, and each add() refills them for its own mesh.
    points_.clear();
    for (const scene::Vec3f &p : mesh.points) {
      points_.push_back(toVec3(world.point({p[0], p[1], p[2]})));
    }
    const std::size_t polygonCount = mesh.polygons.size();
    // Skipped polygons keep a zero normal and a null surface, so index i still matches
    // mesh.polygons[i].
    normals_.assign(polygonCount, Vec3{});
    surfaces_.assign(polygonCount, nullptr);
    bool anySmoothing = false;
    for (std::size_t i = 0; i < polygonCount; ++i) {
      const scene::Polygon &polygon = mesh.polygons[i];
      if (!renderable(polygon, points_.size())) continue;
      normals_[i] = polygonNormal(points_, polygon);
      surfaces_[i] = file.findSurface(polygon.surface);
      anySmoothing = anySmoothing || (surfaces_[i] && surfaces_[i]->channels.smoothing);
    }
    // cornerNormal reads this index, and it is only called for smoothing surfaces, so the index is
    // built only when one is present in this mesh.
    if (anySmoothing) indexPolygonsByPoint(mesh);

    // Mesh point k becomes geometry vertex base + k. Every point is added, even one that no
    // polygon uses.
    const std::uint32_t base = geometry_.vertexCount();
    geometry_.reserve(points_.size(), 2 * polygonCount);
    for (Vec3 p : points_) geometry_.addVertex(p);
    for (std::size_t i = 0; i < polygonCount; ++i) {
      const scene::Polygon &polygon = mesh.polygons[i];
      if (!renderable(polygon, points_.size())) continue;
      addFan(item, polygon, std::uint32_t(i), base);
    }
  }

 private:
  // For each point, the polygons using it (compressed rows).
  void indexPolygonsByPoint(const scene::Mesh &mesh) {
    // rowStart_[v+1] counts the uses of point v, and the prefix sum turns the counts into row
    // bounds. For example, counts 2 and 1 for points 0 and 1 give {0,2,3}.
    rowStart_.assign(points_.size() + 1, 0);
    for (std::size_t i = 0; i < mesh.polygons.size(); ++i) {
      if (!renderable(mesh.polygons[i], points_.size())) continue;
      for (std::uint32_t v : mesh.polygons[i].vertices) ++rowStart_[v + 1];
    }
    for (std::size_t p = 0; p < points_.size(); ++p) rowStart_[p + 1] += rowStart_[p];
    polygonsAtPoint_.assign(rowStart_.back(), 0);
    // fill is the next free slot of each row. Polygons are placed in index order, so a polygon
    // that lists a point twice lands in adjacent slots of that point's row.
    std::vector<std::uint32_t> fill(rowStart_.begin(), rowStart_.end() - 1);
    for (std::size_t i = 0; i < mesh.polygons.size(); ++i) {
      if (!renderable(mesh.polygons[i], points_.size())) continue;
      for (std::uint32_t v : mesh.polygons[i].vertices)
        polygonsAtPoint_[fill[v]++] = std::uint32_t(i);
    }
  }

  // Averages the normals of polygons at the point that share this polygon's surface and whose
  // normals lie within the limit, meaning dot >= cosLimit.
  Vec3 cornerNormal(std::uint32_t polygon, std::uint32_t point, float cosLimit) const {
    const Vec3 own = normals_[polygon];
    Vec3 sum;
    for (std::uint32_t k = rowStart_[point]; k < rowStart_[point + 1]; ++k) {
      const std::uint32_t other = polygonsAtPoint_[k];
      if (surfaces_[other] != surfaces_[polygon]) continue;
      // A polygon listing the point twice counts once.
      if (k > rowStart_[point] && polygonsAtPoint_[k - 1] == other) continue;
      if (dot(normals_[other], own) >= cosLimit) sum += normals_[other];
    }
    const Vec3 n = normalize(sum);
    // When the neighbour normals cancel to zero, the flat polygon normal is used.
    return dot(n, n) > 0.0f ? n : own;
  }

  // Surfaces are keyed by pointer, so a surface met in several polygons or items gets one slot. A
  // null surface also gets a slot of its own.
  std::uint32_t surfaceSlot(const scene::Surface *surface) {
    const auto found = surfaceSlots_.find(surface);
    if (found != surfaceSlots_.end()) return found->second;
    const std::uint32_t slot = geometry_.addSurface(surface);
    surfaceSlots_.emplace(surface, slot);
    return slot;
  }

  void addFan(const scene::Item &item, const scene::Polygon &polygon, std::uint32_t index,
              std::uint32_t base) {
    const scene::Surface *surface = surfaces_[index];
    const bool smooth = surface && surface->channels.smoothing;
    // A smoothing angle of 60 degrees gives cosLimit 0.5. Without smoothing the limit is 1.0 and
    // only flat normals are used.
    const float cosLimit =
        smooth ? float(std::cos(surface->channels.smoothingAngle * kRadiansPerDegree)) : 1.0f;
    const auto &v = polygon.vertices;
    const auto normalAt = [&](std::size_t corner) {
      return smooth ? cornerNormal(index, v[corner], cosLimit) : normals_[index];
    };
    Triangle triangle;
    triangle.item = item.id;
    triangle.polygon = index;
    triangle.firstVertex = base;
    triangle.surface = surfaceSlot(surface);
    const Vec3 n0 = normalAt(0);
    Vec3 previous = normalAt(1);
    // Fans around corner 0: a pentagon becomes (0,1,2), (0,2,3) and (0,3,4). Each corner normal is
    // computed once and carried forward in previous.
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
      const Vec3 next = normalAt(i + 1);
      triangle.vertices = {base + v[0], base + v[i], base + v[i + 1]};
      geometry_.addTriangle(triangle, {n0, previous, next});
      previous = next;
    }
  }

  Geometry &geometry_;
  std::unordered_map<const scene::Surface *, std::uint32_t> &surfaceSlots_;
  std::vector<Vec3> points_;                      // world space
  std::vector<Vec3> normals_;                     // per polygon
  std::vector<const scene::Surface *> surfaces_;  // per polygon
  std::vector<std::uint32_t> rowStart_;
  std::vector<std::uint32_t> polygonsAtPoint_;
};

}  // namespace

Geometry buildGeometry(const scene::Scene &scene) {
  Geometry geometry;
  std::unordered_map<const scene::Surface *, std::uint32_t> surfaceSlots;
  ObjectBuilder builder(geometry, surfaceSlots);
  // One builder and one slot map serve every item, so surface slots are shared. Items whose object
  // file is not found are skipped.
  for (const scene::Item *item : scene.objectItems()) {
    if (const scene::ObjectFile *file = scene.objectFile(item->objectFile)) {
      builder.add(scene, *item, *file);
    }
  }
  return geometry;
}

}  // namespace host::render
