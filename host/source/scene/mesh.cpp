/*
 * Compares mesh parts, finds or creates named vertex maps, and merges one mesh into another. Maps
 * are matched by type and name in a linear scan, and map() adds one when none matches. append()
 * shifts the incoming polygons' vertex indices past the points already held, so the polygons of
 * many shapes share one point list.
 */
#include "host/scene/mesh.h"

#include <algorithm>
#include <utility>

namespace host::scene {

bool Polygon::operator==(const Polygon &other) const {
  return vertices == other.vertices && surface == other.surface;
}

bool VertexMap::operator==(const VertexMap &other) const {
  return type == other.type && name == other.name && dimension == other.dimension &&
         pointValues == other.pointValues && polygonValues == other.polygonValues;
}

const VertexMap *Mesh::findMap(LWID type, std::string_view name) const {
  for (const VertexMap &map : vertexMaps) {
    if (map.type == type && map.name == name) return &map;
  }
  return nullptr;
}

VertexMap *Mesh::findMap(LWID type, std::string_view name) {
  return const_cast<VertexMap *>(static_cast<const Mesh *>(this)->findMap(type, name));
}

VertexMap &Mesh::map(LWID type, const std::string &name, int dimension) {
  // A map already present is returned as it is, even if its dimension differs from the one asked
  // for.
  if (VertexMap *found = findMap(type, name)) return *found;
  VertexMap &added = vertexMaps.emplace_back();
  added.type = type;
  added.name = name;
  added.dimension = dimension;
  return added;
}

void Mesh::append(Mesh &&other) {
  // With nothing held every offset is zero, so the lists are moved in rather than copied.
  if (points.empty() && polygons.empty()) {
    points = std::move(other.points);
    polygons = std::move(other.polygons);
    return;
  }
  // With 10 points already held, the other mesh's vertex 0 becomes point 10.
  const auto offset = static_cast<std::uint32_t>(points.size());
  points.insert(points.end(), other.points.begin(), other.points.end());
  // Room for exactly the shape being added would move every polygon of the
  // object again for each shape added to it.
  const std::size_t needed = polygons.size() + other.polygons.size();
  if (needed > polygons.capacity()) polygons.reserve(std::max(needed, 2 * polygons.capacity()));
  for (Polygon &polygon : other.polygons) {
    Polygon &appended = polygons.emplace_back(std::move(polygon));
    for (std::uint32_t &vertex : appended.vertices) vertex += offset;
  }
}

}  // namespace host::scene
