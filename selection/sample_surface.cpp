/*
 * Finds which surface a shading sample lies on, and how an object's polygons split over a set of
 * surfaces. sampleSurfaceName opens a mesh view of the sampled object for one polygon-tag lookup.
 * surfaceCover scans an object's polygons once through the scanPolygon callback, which records
 * what it saw in a PolygonScan. This lets callers decide objects wholly on or off the chosen
 * surfaces without a per-sample lookup.
 */
#include "selection/sample_surface.h"

#include <string_view>

#include "plexa/nodal_access.h"

namespace tessaline {

const char *sampleSurfaceName(const plexa::ObjectInfo &objects, const LWNodalAccess *access) {
  const LWPolID polygon = plexa::shadedPolygon(access);
  const LWObjectInfo *info = objects.globalPtr();
  if (!polygon || !info) return nullptr;
  LWMeshInfo *mesh = info->meshInfo(plexa::shadedObject(access), 0);
  if (!mesh) return nullptr;
  const char *name = mesh->polTag(mesh, polygon, LWPTAG_SURF);
  mesh->destroy(mesh);
  return name;
}

namespace {

// What a scan of an object's polygons found.
struct PolygonScan {
  LWMeshInfo *mesh;
  const NameSet *chosen;
  bool on = false, off = false;  // polygons on chosen / other surfaces
};

int scanPolygon(void *data, LWPolID polygon) {
  auto &scan = *static_cast<PolygonScan *>(data);
  const char *surface = scan.mesh->polTag(scan.mesh, polygon, LWPTAG_SURF);
  // A polygon with no surface tag counts as off the chosen surfaces.
  const bool chosen = surface && scan.chosen->find(std::string_view(surface)) != scan.chosen->end();
  (chosen ? scan.on : scan.off) = true;
  return scan.on && scan.off ? 1 : 0;  // both seen: nothing more to learn
}

}  // namespace

SurfaceCover surfaceCover(LWMeshInfo &mesh, const NameSet &chosen) {
  PolygonScan scan{&mesh, &chosen};
  mesh.scanPolys(&mesh, scanPolygon, &scan);
  // An object with no polygons sets neither flag and reports None.
  if (scan.on && scan.off) return SurfaceCover::Mixed;
  return scan.on ? SurfaceCover::All : SurfaceCover::None;
}

}  // namespace tessaline
