// "Scene Objects 4" over the current scene: its objects are the object items
// that load a file, and its vertex maps those of all its object files.
#include <vector>

#include "service_tables.h"

namespace host::services {
namespace {

const scene::Item *objectAt(int index) {
  const std::vector<const scene::Item *> &objects = currentScene().objectItems();
  // Objects are numbered from 0 in the order of the scene's objectItems list; an index outside
  // that range gives null.
  return index >= 0 && std::size_t(index) < objects.size() ? objects[std::size_t(index)] : nullptr;
}

const scene::Mesh *meshAt(int index) {
  const scene::Item *object = objectAt(index);
  // An object whose file name finds no object file has no mesh here, so its point and polygon
  // counts read 0.
  const scene::ObjectFile *file = object ? currentScene().objectFile(object->objectFile) : nullptr;
  return file ? &file->mesh : nullptr;
}

int numObjects() {
  return static_cast<int>(currentScene().objectItems().size());
}

const char *filename(int index) {
  const scene::Item *object = objectAt(index);
  // The name returned is the item's objectFile string, not the fileName held by the ObjectFile.
  return object ? object->objectFile.c_str() : nullptr;
}

const char *userName(int index) {
  const scene::Item *object = objectAt(index);
  return object ? object->name.c_str() : nullptr;
}

const char *refName(int index) {
  const scene::Item *object = objectAt(index);
  return object ? object->referenceName.c_str() : nullptr;
}

int numPoints(int index) {
  const scene::Mesh *mesh = meshAt(index);
  return mesh ? static_cast<int>(mesh->points.size()) : 0;
}

int numPolygons(int index) {
  const scene::Mesh *mesh = meshAt(index);
  return mesh ? static_cast<int>(mesh->polygons.size()) : 0;
}

// Each name once, the first map of that name standing for all.
std::vector<const scene::VertexMap *> mapsOf(LWID type) {
  // Every object file is walked in scene order, and each map of the type is compared by name with
  // every map kept so far. For example, files holding "Weight" and then "Weight" and "Morph" give
  // two entries: the first file's Weight, then Morph.
  std::vector<const scene::VertexMap *> maps;
  for (const auto &file : currentScene().objectFiles()) {
    for (const scene::VertexMap &map : file->mesh.vertexMaps) {
      if (map.type != type) continue;
      bool seen = false;
      for (const scene::VertexMap *other : maps) seen = seen || other->name == map.name;
      if (!seen) maps.push_back(&map);
    }
  }
  return maps;
}

const scene::VertexMap *mapAt(LWID type, int index) {
  // The list is rebuilt on every call, so an index keeps naming the same map only while the
  // scene's files stay unchanged.
  const auto maps = mapsOf(type);
  return index >= 0 && std::size_t(index) < maps.size() ? maps[std::size_t(index)] : nullptr;
}

int numVMaps(LWID type) {
  return static_cast<int>(mapsOf(type).size());
}

const char *vmapName(LWID type, int index) {
  const scene::VertexMap *map = mapAt(type, index);
  return map ? map->name.c_str() : nullptr;
}

int vmapDim(LWID type, int index) {
  const scene::VertexMap *map = mapAt(type, index);
  // The dimension is that of the first map with this name, even when a later file holds a
  // same-named map of another dimension.
  return map ? map->dimension : 0;
}

// The table is filled by position, so the order must match the fields of LWObjectFuncs.
LWObjectFuncs table = {numObjects,  filename, userName, refName, numPoints,
                       numPolygons, numVMaps, vmapName, vmapDim};

}  // namespace

LWObjectFuncs *sceneObjectsTable() {
  return &table;
}

}  // namespace host::services
