// A minimal reader of Wavefront OBJ files: points ("v"), polygons ("f", three
// or more vertices), groups ("o", "g") and materials ("usemtl"). Everything
// else (normals, texture coordinates, material libraries) is passed over.
#ifndef HOST_SCENE_OBJ_READER_H
#define HOST_SCENE_OBJ_READER_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene/mesh.h"

namespace host::scene {

inline constexpr size_t kMaxObjBytes = size_t(64) << 20;
inline constexpr size_t kMaxObjPoints = size_t(1) << 22;
inline constexpr size_t kMaxObjPolygons = size_t(1) << 22;
inline constexpr size_t kMaxObjGroups = 4096;
inline constexpr size_t kMaxPolygonVertices = 1024;

// The polygons of one group and the points they use, renumbered from 0 in
// the order first used. A polygon's surface is the material in force
// ("usemtl"), or "Default" before the first.
struct ObjGroup {
  std::string name;  // "" for polygons that come before any "o" or "g"
  Mesh mesh;
};

// Groups in the order first named; a name used again continues its group.
// Groups without polygons are left out.
struct ObjModel {
  std::vector<ObjGroup> groups;

  const ObjGroup *find(std::string_view name) const;
};

// Throws SceneError "<sourceName>:<line>: <what was expected>" for a vertex
// index out of range, a polygon of fewer than 3 vertices, a malformed number
// and for input past the bounds above.
ObjModel readObj(std::string_view text, const std::string &sourceName);
// Reads the file at `path`; SceneError also when it cannot be read.
ObjModel loadObj(const std::string &path);

}  // namespace host::scene

#endif
