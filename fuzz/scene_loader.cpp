// libFuzzer target: the scene file reader, either encoding, with OBJ
// references refused so that no input reaches the file system. A scene that
// loads must come back the same through the writer: saving, loading and
// saving again gives the first save's bytes, in both encodings.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/scene/scene_file.h"

namespace {

using host::blocks::Encoding;
using namespace host::scene;

SceneReadOptions sandbox() {
  SceneReadOptions options;
  options.allowExternalFiles = false;
  // Enough for any seed; small enough that large primitives stay cheap.
  options.maxPoints = 1 << 16;
  options.maxPolygons = 1 << 16;
  return options;
}

void checkFixedPoint(const Scene &scene, Encoding encoding) {
  std::string first;
  try {
    first = writeScene(scene, encoding);
  } catch (const SceneError &) {
    // Saved server data named only by a long token has no binary form.
    if (encoding == Encoding::Binary) return;
    std::abort();
  }
  const auto again = readScene(first, "again", sandbox());
  if (writeScene(*again, encoding) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  std::unique_ptr<Scene> scene;
  try {
    scene = readScene(bytes, "fuzz.scene", sandbox());
  } catch (const SceneError &) {
    return 0;
  }
  checkFixedPoint(*scene, Encoding::Text);
  checkFixedPoint(*scene, Encoding::Binary);
  return 0;
}
