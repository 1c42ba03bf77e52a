// LWMeshInfo views of a scene mesh, handed out by "LW Object Info 4".
#ifndef HOST_SOURCE_SERVICES_MESH_INFO_H
#define HOST_SOURCE_SERVICES_MESH_INFO_H

#include <lwsdk/mesh.h>

#include "host/scene/mesh.h"

namespace host::services {

// A view of `mesh`, given back with its destroy. Views are reused per
// thread, so render threads asking for one per sample allocate only until
// each has its own.
LWMeshInfo *newMeshInfo(const scene::Mesh &mesh);

}  // namespace host::services

#endif
