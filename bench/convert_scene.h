// What `tessaline-host convert` does with a scene, through the real module:
// read it, make its instances (a master, and the module's shader on every
// object's surface), save them back, write the scene, and take the
// instances and the scene down again.
#ifndef BENCH_CONVERT_SCENE_H
#define BENCH_CONVERT_SCENE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include <host/host.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/record_layout.h>
#include <host/shading/scene_instances.h>

namespace bench {

// `objects` objects, each of its own object file whose one surface carries
// the module's shader, as a scene built object by object has them.
inline std::string shadedScene(std::int64_t objects) {
  std::string text = "SceneVersion 1\nServer \"MasterHandler\" \"veskTessaline\"\n";
  text.reserve(std::size_t(objects) * 160);
  for (std::int64_t i = 0; i < objects; ++i) {
    const std::string n = std::to_string(i);
    text += "ObjectFile \"O" + n + ".lwo\" {\n  Box {\n    Surface \"S" + n +
            "\"\n  }\n  Surface \"S" + n +
            "\" {\n    Shader \"veskTessaline\"\n  }\n}\nObject \"O" + n + "\" {\n  File \"O" + n +
            ".lwo\"\n}\n";
  }
  return text + "Camera \"Camera\"\n";
}

// One conversion, returning the size of the scene written; throws when the module or the host
// reports a problem.
inline std::size_t convert(const std::string &text) {
  host::scene::Scene &scene =
      host::SceneServices::instance().setScene(host::scene::readScene(text, "convert.scene"));
  host::shading::SceneInstances &instances = host::shading::SceneInstances::instance();
  if (!instances.instantiate(scene, host::shading::layoutFor(host::Host::instance().identity()))
           .empty() ||
      !instances.save(scene).empty()) {
    throw std::runtime_error("the module's instances could not be made or saved");
  }
  const std::size_t written = host::scene::writeScene(scene, host::blocks::Encoding::Text).size();
  instances.clear();
  // Taking the scene down is part of the work; left to the next run, a
  // large scene would weigh on a small one.
  host::SceneServices::instance().setScene(std::make_unique<host::scene::Scene>());
  return written;
}

}  // namespace bench

#endif
