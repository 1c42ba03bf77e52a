#include "mesh_info.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/nodes/sample_values.h"

namespace host::services {
namespace {

using scene::Mesh;
using scene::Polygon;
using scene::VertexMap;

struct MeshView {
  LWMeshInfo record{};
  const Mesh *mesh = nullptr;
  const VertexMap *selected = nullptr;
  // When `indexed`, the selected map's values of each point by its index
  // (null: none), so that a read is one look rather than a search.
  std::vector<const std::vector<float> *> byPoint;
  bool indexed = false;
};

// Views given back on this thread, ready for the next request.
thread_local std::vector<std::unique_ptr<MeshView>> spareViews;

MeshView &view(LWMeshInfo *info) {
  return *static_cast<MeshView *>(info->priv);
}

LWPntID pointId(std::size_t index) {
  return meshPointId(index);
}

LWPolID polygonId(std::size_t index) {
  return meshPolygonId(index);
}

// The index of an id, or SIZE_MAX when it names nothing of `count`.
std::size_t indexOf(const void *id, std::size_t count) {
  const auto raw = reinterpret_cast<std::uintptr_t>(id);
  return raw == 0 || raw > count ? SIZE_MAX : std::size_t(raw - 1);
}

std::size_t pointIndex(LWMeshInfo *info, LWPntID point) {
  return indexOf(point, view(info).mesh->points.size());
}

const Polygon *polygonOf(LWMeshInfo *info, LWPolID polygon) {
  const auto &polygons = view(info).mesh->polygons;
  const std::size_t index = indexOf(polygon, polygons.size());
  return index == SIZE_MAX ? nullptr : &polygons[index];
}

void destroy(LWMeshInfo *info) {
  if (!info) return;
  std::unique_ptr<MeshView> owned(&view(info));
  owned->mesh = nullptr;
  owned->selected = nullptr;
  owned->indexed = false;
  owned->byPoint.clear();
  spareViews.push_back(std::move(owned));
}

int numPoints(LWMeshInfo *info) {
  return static_cast<int>(view(info).mesh->points.size());
}

int numPolygons(LWMeshInfo *info) {
  return static_cast<int>(view(info).mesh->polygons.size());
}

int scanPoints(LWMeshInfo *info, LWPntScanFunc *scan, void *data) {
  const std::size_t count = view(info).mesh->points.size();
  for (std::size_t i = 0; scan && i < count; ++i) {
    if (int result = scan(data, pointId(i))) return result;
  }
  return 0;
}

int scanPolys(LWMeshInfo *info, LWPolScanFunc *scan, void *data) {
  const std::size_t count = view(info).mesh->polygons.size();
  for (std::size_t i = 0; scan && i < count; ++i) {
    if (int result = scan(data, polygonId(i))) return result;
  }
  return 0;
}

LWPntID point(LWMeshInfo *info, int index) {
  const bool inside = index >= 0 && std::size_t(index) < view(info).mesh->points.size();
  return inside ? pointId(std::size_t(index)) : nullptr;
}

LWPolID polygon(LWMeshInfo *info, int index) {
  const bool inside = index >= 0 && std::size_t(index) < view(info).mesh->polygons.size();
  return inside ? polygonId(std::size_t(index)) : nullptr;
}

void pntBasePos(LWMeshInfo *info, LWPntID point, float position[3]) {
  if (!position) return;
  const std::size_t index = pointIndex(info, point);
  const scene::Vec3f p = index == SIZE_MAX ? scene::Vec3f{} : view(info).mesh->points[index];
  std::copy(p.begin(), p.end(), position);
}

int polSize(LWMeshInfo *info, LWPolID polygon) {
  const Polygon *found = polygonOf(info, polygon);
  return found ? static_cast<int>(found->vertices.size()) : 0;
}

LWPntID polVertex(LWMeshInfo *info, LWPolID polygon, int vertex) {
  const Polygon *found = polygonOf(info, polygon);
  if (!found || vertex < 0 || std::size_t(vertex) >= found->vertices.size()) return nullptr;
  return pointId(found->vertices[std::size_t(vertex)]);
}

const char *polTag(LWMeshInfo *info, LWPolID polygon, LWID tagType) {
  const Polygon *found = polygonOf(info, polygon);
  return found && tagType == LWPTAG_SURF ? found->surface.c_str() : nullptr;
}

void *pntVLookup(LWMeshInfo *info, LWID type, const char *name) {
  if (!name) return nullptr;
  return const_cast<VertexMap *>(view(info).mesh->findMap(type, name));
}

// A view opened while a sample is shaded serves that sample alone, for a
// few reads: indexing its map would cost more than they do. One opened
// outside (as a frame is prepared) is read for every sample of the frame:
// its map is indexed once, as the application holds a map's values by
// point, and every read is then one look.
void indexPoints(MeshView &v) {
  v.indexed = false;
  v.byPoint.clear();
  if (!v.selected || nodes::SampleValues::current()) return;
  const std::size_t count = v.mesh->points.size();
  v.byPoint.assign(count, nullptr);
  for (const auto &[point, values] : v.selected->pointValues) {
    // A value of a point the mesh does not have is never asked for.
    if (point < count) v.byPoint[point] = &values;
  }
  v.indexed = true;
}

int pntVSelect(LWMeshInfo *info, void *vmap) {
  MeshView &v = view(info);
  const auto &maps = v.mesh->vertexMaps;
  const auto *map = static_cast<const VertexMap *>(vmap);
  const bool ours = std::any_of(maps.begin(), maps.end(), [&](const auto &m) { return &m == map; });
  v.selected = ours ? map : nullptr;
  indexPoints(v);
  return v.selected ? v.selected->dimension : 0;
}

// A weight map holds one float a point: copied in place, where a copy of
// any length calls memmove.
int copyValues(const std::vector<float> &values, float *out) {
  if (!out) return 1;
  if (values.size() == 1) {
    out[0] = values[0];
  } else {
    std::copy(values.begin(), values.end(), out);
  }
  return 1;
}

int pntVGet(LWMeshInfo *info, LWPntID point, float *values) {
  const MeshView &v = view(info);
  const VertexMap *map = v.selected;
  if (!map) return 0;
  const std::size_t index = indexOf(point, v.mesh->points.size());
  if (index == SIZE_MAX) return 0;
  if (v.indexed) {
    const std::vector<float> *own = v.byPoint[index];
    return own ? copyValues(*own, values) : 0;
  }
  auto found = map->pointValues.find(static_cast<std::uint32_t>(index));
  return found == map->pointValues.end() ? 0 : copyValues(found->second, values);
}

// Most maps hold no value of a point on one polygon alone: they answer at
// once, before any index is worked out.
int pntVPGet(LWMeshInfo *info, LWPntID point, LWPolID polygon, float *values) {
  const MeshView &v = view(info);
  const VertexMap *map = v.selected;
  if (!map || map->polygonValues.empty()) return 0;
  const std::size_t pointAt = indexOf(point, v.mesh->points.size());
  const std::size_t polygonAt = indexOf(polygon, v.mesh->polygons.size());
  if (pointAt == SIZE_MAX || polygonAt == SIZE_MAX) return 0;
  auto found = map->polygonValues.find(
      {static_cast<std::uint32_t>(polygonAt), static_cast<std::uint32_t>(pointAt)});
  return found == map->polygonValues.end() ? 0 : copyValues(found->second, values);
}

}  // namespace

LWPntID meshPointId(std::size_t index) {
  return reinterpret_cast<LWPntID>(static_cast<std::uintptr_t>(index + 1));
}

LWPolID meshPolygonId(std::size_t index) {
  return reinterpret_cast<LWPolID>(static_cast<std::uintptr_t>(index + 1));
}

LWMeshInfo *newMeshInfo(const Mesh &mesh) {
  std::unique_ptr<MeshView> made;
  if (spareViews.empty()) {
    made = std::make_unique<MeshView>();
  } else {
    made = std::move(spareViews.back());
    spareViews.pop_back();
  }
  made->mesh = &mesh;
  made->record = {made.get(), destroy,    numPoints,  numPolygons, scanPoints, scanPolys,
                  point,      polygon,    pntBasePos, polSize,     polVertex,  polTag,
                  pntVLookup, pntVSelect, pntVGet,    pntVPGet};
  return &made.release()->record;
}

}  // namespace host::services
