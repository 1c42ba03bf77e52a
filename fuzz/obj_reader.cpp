// libFuzzer target: the OBJ reader on its own, every encoding it accepts
// (UTF-8 with or without a byte-order mark, UTF-16 with one). Whatever loads
// must hold only polygons of at least three points that index the group's
// own points, each with a surface name.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/scene/obj_reader.h"
#include "host/scene/scene_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  host::scene::ObjModel model;
  try {
    model = host::scene::readObj(text, "fuzz.obj");
  } catch (const host::scene::SceneError &) {
    return 0;
  }
  for (const auto &group : model.groups) {
    for (const auto &polygon : group.mesh.polygons) {
      if (polygon.vertices.size() < 3 || polygon.surface.empty()) std::abort();
      for (auto vertex : polygon.vertices) {
        if (vertex >= group.mesh.points.size()) std::abort();
      }
    }
  }
  return 0;
}
