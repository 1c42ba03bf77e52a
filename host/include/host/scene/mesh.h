// Geometry of an object file: points, polygons carrying their surface names,
// and vertex maps.
#ifndef HOST_SCENE_MESH_H
#define HOST_SCENE_MESH_H

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lwsdk/mesh.h>

#include "host/scene/vec.h"
#include "host/scene/vertex_list.h"

namespace host::scene {

// A polygon's vertices index the mesh's points. Its normal is
// (p1 - p0) x (p2 - p0) of its first three vertices.
struct Polygon {
  VertexList vertices;
  std::string surface;

  bool operator==(const Polygon &other) const;
};

// Values per point (continuous) and per point on one polygon (where the map
// is discontinuous); a point may have either, both or none. A weight map
// (LWVMAP_WGHT) has one value per point.
struct VertexMap {
  LWID type = LWVMAP_WGHT;
  std::string name;
  int dimension = 1;
  std::map<std::uint32_t, std::vector<float>> pointValues;  // by point index
  // By (polygon index, point index).
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<float>> polygonValues;

  bool operator==(const VertexMap &other) const;
};

struct Mesh {
  std::vector<Vec3f> points;
  std::vector<Polygon> polygons;
  std::vector<VertexMap> vertexMaps;

  // The map of that type and name; null when there is none.
  const VertexMap *findMap(LWID type, std::string_view name) const;
  VertexMap *findMap(LWID type, std::string_view name);
  // The map of that type and name, added (empty, of `dimension`) if missing.
  VertexMap &map(LWID type, const std::string &name, int dimension = 1);

  // Takes `other`'s points and polygons, its indices moved past ours.
  // Vertex maps are not appended.
  void append(Mesh &&other);
};

}  // namespace host::scene

#endif
