/*
 * Keeps an object file's merged mesh in step with its list of shapes: addShape builds a mesh from
 * any shape other than an OBJ shape and passes it to addLoadedShape, which appends it and records
 * the shape. OBJ shapes come in through addLoadedShape with a mesh read elsewhere.
 */
#include "host/scene/object_file.h"

#include <stdexcept>

namespace host::scene {

void ObjectFile::addShape(const Shape &shape) {
  if (std::holds_alternative<ObjShape>(shape)) {
    throw std::invalid_argument("an OBJ shape is loaded by the scene file reader");
  }
  Mesh built = std::visit(
      [](const auto &s) -> Mesh {
        if constexpr (std::is_same_v<std::decay_t<decltype(s)>, ObjShape>) {
          return {};
        } else {
          return buildMesh(s);
        }
      },
      shape);
  addLoadedShape(shape, std::move(built));
}

void ObjectFile::addLoadedShape(const Shape &shape, Mesh built) {
  mesh.append(std::move(built));
  shapes.push_back(shape);
}

Surface *ObjectFile::findSurface(std::string_view name) const {
  for (const auto &surface : surfaces) {
    if (surface->name == name) return surface.get();
  }
  return nullptr;
}

}  // namespace host::scene
