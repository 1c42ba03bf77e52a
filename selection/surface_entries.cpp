/*
 * Builds the display name of a surface row tied to an object file.
 */
#include "selection/surface_entries.h"

#include "plexa/scene_wrappers.h"

namespace tessaline {

std::string SurfaceObjectEntry::nameOf(const LWSurfaceFuncs &surfaces, LWSurfaceID surface) {
  const char *surfaceName = surfaces.name(surface);
  std::string name = surfaceName ? surfaceName : "";
  plexa::SceneObjects objects;
  // The surface's object file maps to the first scene object loaded from it. A result of -1 leaves
  // the bare surface name, and an unnamed surface gives "object -> ".
  const int object = objects.indexOfFile(surfaces.sceneObject(surface));
  const char *userName = object >= 0 ? objects.globalPtr()->userName(object) : nullptr;
  return userName ? std::string(userName) + " -> " + name : name;
}

}  // namespace tessaline
