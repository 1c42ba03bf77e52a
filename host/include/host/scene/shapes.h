// Where an object file's geometry comes from: primitives made from a few
// sizes, explicit points and polygons, or a group of an OBJ file. An object
// file keeps its shapes, so a saved scene says how to make the mesh again.
#ifndef HOST_SCENE_SHAPES_H
#define HOST_SCENE_SHAPES_H

#include <array>
#include <string>
#include <variant>

#include "host/scene/mesh.h"
#include "host/scene/vec.h"

namespace host::scene {

// Upper bound of segments (per axis, sides, bands): the mesh of one shape
// stays small enough to build without asking.
inline constexpr int kMaxSegments = 1024;
// The surface name polygons get when a shape names none.
inline constexpr const char *kDefaultSurface = "Default";

// A flat grid in the XZ plane facing +Y, centred on `center`.
struct PlaneShape {
  double width = 1.0;                 // along X
  double depth = 1.0;                 // along Z
  std::array<int, 2> segments{1, 1};  // along X, along Z
  Vec3 center{0.0, 0.0, 0.0};
  std::string surface = kDefaultSurface;

  bool operator==(const PlaneShape &other) const;
};

// An axis-aligned box facing outwards; each face is its own grid of points.
struct BoxShape {
  Vec3 size{1.0, 1.0, 1.0};
  std::array<int, 3> segments{1, 1, 1};
  Vec3 center{0.0, 0.0, 0.0};
  std::string surface = kDefaultSurface;

  bool operator==(const BoxShape &other) const;
};

// A globe of `sides` around Y and `bands` from pole to pole, facing outwards:
// quads, and triangles at the poles.
struct SphereShape {
  double radius = 0.5;
  int sides = 24;  // at least 3
  int bands = 12;  // at least 2
  Vec3 center{0.0, 0.0, 0.0};
  std::string surface = kDefaultSurface;

  bool operator==(const SphereShape &other) const;
};

// Points and polygons given one by one; polygon vertices index this shape's
// own points.
struct ExplicitShape {
  Mesh mesh;  // points and polygons only

  bool operator==(const ExplicitShape &other) const;
};

// The polygons of one group of an OBJ file with the points they use; an empty
// `group` is the polygons that come before any group is named. `path` is as
// the scene file wrote it.
struct ObjShape {
  std::string path;
  std::string group;

  bool operator==(const ObjShape &other) const;
};

using Shape = std::variant<PlaneShape, BoxShape, SphereShape, ExplicitShape, ObjShape>;

// The mesh of a primitive or explicit shape. Throws std::invalid_argument for
// sizes or segment counts out of range, or (explicit shapes) a polygon of
// fewer than 3 vertices or a vertex index past the points. ObjShape has no
// mesh of its own: the scene file reader loads it.
Mesh buildMesh(const PlaneShape &shape);
Mesh buildMesh(const BoxShape &shape);
Mesh buildMesh(const SphereShape &shape);
Mesh buildMesh(const ExplicitShape &shape);

}  // namespace host::scene

#endif
