#include "selection/object_meshes.h"

#include <algorithm>

namespace tessaline {
namespace {

bool before(const std::pair<LWItemID, LWMeshInfo *> &entry, LWItemID object) {
  return entry.first < object;
}

}  // namespace

void ObjectMeshes::ready() {
  std::sort(meshes_.begin(), meshes_.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
}

LWMeshInfo *ObjectMeshes::find(LWItemID object) const {
  const auto found = std::lower_bound(meshes_.begin(), meshes_.end(), object, before);
  return found != meshes_.end() && found->first == object ? found->second : nullptr;
}

void ObjectMeshes::clear() {
  for (const auto &[object, mesh] : meshes_) {
    if (mesh && mesh->destroy) mesh->destroy(mesh);
  }
  meshes_.clear();
}

}  // namespace tessaline
