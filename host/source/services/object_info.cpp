// "LW Object Info 4" over the current scene.
#include "mesh_info.h"
#include "service_tables.h"

namespace host::services {
namespace {

// The object file an object item loads; null for nulls and other items.
const scene::ObjectFile *fileOf(LWItemID object) {
  const scene::Item *item = currentScene().item(object);
  if (!item || item->type != scene::ItemType::Object || item->objectFile.empty()) return nullptr;
  return currentScene().objectFile(item->objectFile);
}

const char *filename(LWItemID object) {
  const scene::ObjectFile *file = fileOf(object);
  return file ? file->fileName.c_str() : nullptr;
}

int numPoints(LWItemID object) {
  const scene::ObjectFile *file = fileOf(object);
  return file ? static_cast<int>(file->mesh.points.size()) : 0;
}

int numPolygons(LWItemID object) {
  const scene::ObjectFile *file = fileOf(object);
  return file ? static_cast<int>(file->mesh.polygons.size()) : 0;
}

LWMeshInfo *meshInfo(LWItemID object, int) {
  const scene::ObjectFile *file = fileOf(object);
  return file ? newMeshInfo(file->mesh) : nullptr;
}

LWObjectInfo table = {filename, numPoints, numPolygons, meshInfo};

}  // namespace

LWObjectInfo *objectInfoTable() {
  return &table;
}

}  // namespace host::services
