#ifndef TESSALINE_SELECTION_OBJECT_MESHES_H
#define TESSALINE_SELECTION_OBJECT_MESHES_H

// Mesh views of objects, opened as a frame begins and kept until the next.

#include <lwsdk/mesh.h>
#include <lwsdk/types.h>

#include "selection/item_table.h"

namespace tessaline {

// Lets a sample find its object's mesh by a lookup instead of opening and
// closing a view of it: the views are opened on the main thread in new time
// and only read on render threads, which never select anything on them.
class ObjectMeshes {
 public:
  ObjectMeshes() = default;
  ~ObjectMeshes() { clear(); }
  ObjectMeshes(const ObjectMeshes &) = delete;
  ObjectMeshes &operator=(const ObjectMeshes &) = delete;

  // Takes `mesh` for `object`; then `ready` once every object is kept.
  void keep(LWItemID object, LWMeshInfo *mesh) { meshes_.add(object, mesh); }
  void ready() { meshes_.ready(); }
  // The kept mesh of `object`; null when none. Render threads.
  LWMeshInfo *find(LWItemID object) const {
    LWMeshInfo *const *mesh = meshes_.find(object);
    return mesh ? *mesh : nullptr;
  }
  // Closes every kept mesh. Main thread.
  void clear();

 private:
  ItemTable<LWMeshInfo *> meshes_;
};

}  // namespace tessaline

#endif
