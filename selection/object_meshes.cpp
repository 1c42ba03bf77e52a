/*
 * Closes every mesh view the table holds through the view's own destroy callback, then empties it.
 */
#include "selection/object_meshes.h"

namespace tessaline {

void ObjectMeshes::clear() {
  for (const auto &[object, mesh] : meshes_) {
    if (mesh && mesh->destroy) mesh->destroy(mesh);
  }
  meshes_.clear();
}

}  // namespace tessaline
