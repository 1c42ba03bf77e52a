// A reader of Wavefront OBJ files: points ("v"), polygons ("f", three or more
// vertices), groups ("o", "g") and materials ("usemtl"). Normals, texture
// coordinates, material libraries and display attributes are passed over;
// point and line elements and free-form geometry are left out with a warning.
// UTF-8 (with or without a byte-order mark) and UTF-16 with a byte-order mark
// are read.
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
  // What the import passed over that the user may have meant to see, each
  // "<sourceName>[:<line>]: <what>": a nameless "usemtl", and in one line the
  // points, lines and unsupported statements left out.
  std::vector<std::string> warnings;

  const ObjGroup *find(std::string_view name) const;
};

// Throws SceneError "<sourceName>:<line>: <what was expected>" for a vertex
// index out of range, a polygon of fewer than 3 vertices, a malformed or
// infinite number, malformed UTF-16 and for input past the bounds above.
ObjModel readObj(std::string_view text, const std::string &sourceName);
// Reads the file at `path`; SceneError also when it cannot be read.
ObjModel loadObj(const std::string &path);

}  // namespace host::scene

#endif
