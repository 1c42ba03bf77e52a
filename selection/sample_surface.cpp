#include "selection/sample_surface.h"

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

}  // namespace tessaline
