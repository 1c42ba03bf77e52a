// The scene's objects as the renderer's triangles.
#ifndef HOST_RENDER_SCENE_GEOMETRY_H
#define HOST_RENDER_SCENE_GEOMETRY_H

#include "host/render/geometry.h"
#include "host/scene/scene.h"

namespace host::render {

// Every object item's mesh, moved into world space by the item's placement
// (worldTransform), in scene order. Polygons of three or more vertices
// become fans of triangles; points and lines are not rendered, and a polygon
// naming a point the mesh does not have is left out. Each triangle keeps its
// object item, its polygon's index in the mesh and its polygon's surface
// (found by name in the object file; null when the file has none of that
// name).
//
// Normals: a polygon's normal is (p1 - p0) x (p2 - p0) of its first three
// points in world space (Newell's normal where those three are in a line).
// On a surface with smoothing on, a polygon's corner normal is the mean of
// the normals of the polygons around that point that have the same surface
// and lie within the surface's smoothing angle of it; elsewhere every corner
// has the polygon's normal.
//
// The geometry points into `scene`'s surfaces: the scene must outlive it and
// keep its object files.
Geometry buildGeometry(const scene::Scene &scene);

}  // namespace host::render

#endif
