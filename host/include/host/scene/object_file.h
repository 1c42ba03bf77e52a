// An object file as the scene loaded it: its shapes, the mesh made of them
// and its surfaces. Every object item naming the file shares all three.
#ifndef HOST_SCENE_OBJECT_FILE_H
#define HOST_SCENE_OBJECT_FILE_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene/mesh.h"
#include "host/scene/shapes.h"
#include "host/scene/surface.h"

namespace host::scene {

struct ObjectFile {
  std::string fileName;
  std::vector<Shape> shapes;
  Mesh mesh;
  // In the order they were added. Owned here so that their addresses (and
  // the pointers the scene's index keeps) stay put.
  std::vector<std::unique_ptr<Surface>> surfaces;

  // Builds a primitive or explicit shape and appends it to the mesh. Throws
  // std::invalid_argument as buildMesh does (and for an ObjShape, which only
  // the scene file reader can load: see addLoadedShape).
  void addShape(const Shape &shape);
  // Appends a shape whose mesh the caller made (an OBJ group).
  void addLoadedShape(const Shape &shape, Mesh mesh);

  Surface *findSurface(std::string_view name) const;
};

}  // namespace host::scene

#endif
