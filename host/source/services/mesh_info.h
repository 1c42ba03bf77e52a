// LWMeshInfo views of a scene mesh, handed out by "LW Object Info 4".
#ifndef HOST_SOURCE_SERVICES_MESH_INFO_H
#define HOST_SOURCE_SERVICES_MESH_INFO_H

#include <cstddef>

#include <lwsdk/mesh.h>

#include "host/scene/mesh.h"

namespace host::services {

// How views name points and polygons: their 0-based index plus one, so that
// null is none. Shading records carry these for the sample's polygon and the
// points around it.
LWPntID meshPointId(std::size_t index);
LWPolID meshPolygonId(std::size_t index);

// A view of `mesh`, given back with its destroy. Views are reused per
// thread, so render threads asking for one per sample allocate only until
// each has its own.
LWMeshInfo *newMeshInfo(const scene::Mesh &mesh);

}  // namespace host::services

#endif
