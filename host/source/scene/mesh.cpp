#include "host/scene/mesh.h"

#include <algorithm>
#include <type_traits>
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
  if (VertexMap *found = findMap(type, name)) return *found;
  VertexMap &added = vertexMaps.emplace_back();
  added.type = type;
  added.name = name;
  added.dimension = dimension;
  return added;
}

namespace {

// Room for exactly the shape being added would move every polygon of the
// object again for each shape added to it.
void makeRoom(std::vector<Polygon> &polygons, std::size_t more) {
  const std::size_t needed = polygons.size() + more;
  if (needed > polygons.capacity()) polygons.reserve(std::max(needed, 2 * polygons.capacity()));
}

// Moves the polygons out of `added` when it is an rvalue, else copies them.
template <class Polygons>
void appendPolygons(Mesh &mesh, Polygons &&added, std::uint32_t offset) {
  makeRoom(mesh.polygons, added.size());
  for (auto &polygon : added) {
    Polygon *appended;
    if constexpr (std::is_rvalue_reference_v<Polygons &&>) {
      appended = &mesh.polygons.emplace_back(std::move(polygon));
    } else {
      appended = &mesh.polygons.emplace_back(polygon);
    }
    for (std::uint32_t &vertex : appended->vertices) vertex += offset;
  }
}

}  // namespace

void Mesh::append(const Mesh &other) {
  const auto offset = static_cast<std::uint32_t>(points.size());
  points.insert(points.end(), other.points.begin(), other.points.end());
  appendPolygons(*this, other.polygons, offset);
}

void Mesh::append(Mesh &&other) {
  if (points.empty() && polygons.empty()) {
    points = std::move(other.points);
    polygons = std::move(other.polygons);
    return;
  }
  const auto offset = static_cast<std::uint32_t>(points.size());
  points.insert(points.end(), other.points.begin(), other.points.end());
  appendPolygons(*this, std::move(other.polygons), offset);
}

}  // namespace host::scene
