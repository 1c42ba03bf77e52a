#ifndef TESSALINE_SELECTION_SAMPLE_SURFACE_H
#define TESSALINE_SELECTION_SAMPLE_SURFACE_H

// The surface a shading sample is on, looked up without allocating.

#include <set>
#include <string>

#include <lwsdk/types.h>

#include "plexa/scene_wrappers.h"

namespace tessaline {

// Surface names, looked up by any text without making a string of it: the
// per-sample lookups allocate nothing.
using NameSet = std::set<std::string, std::less<>>;

// The name of the surface of the polygon a sample is on; null when the
// sample is on no polygon or its object has no mesh. One mesh query of the
// host; safe on render threads. The text lives as long as the scene's mesh.
const char *sampleSurfaceName(const plexa::ObjectInfo &objects, const LWNodalAccess *access);

// How an object's polygons lie on a set of surfaces. An object whose
// polygons are all on it, or none, decides its samples without a mesh query.
enum class SurfaceCover : unsigned char { None, All, Mixed };

// Scans the mesh's polygons, stopping once both kinds are seen. Main thread,
// as a frame begins: it costs a pass over the polygons.
SurfaceCover surfaceCover(LWMeshInfo &mesh, const NameSet &chosen);

}  // namespace tessaline

#endif
