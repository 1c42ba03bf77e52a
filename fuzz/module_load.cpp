// libFuzzer target: the module's loaders alone, fast. The input is decoded
// by the block readers (text, or binary after its magic) and handed, as the
// host hands saved data, to the load of every server of the module that
// keeps data: the master, the shader and each node. What follows a line
// "%%preset" becomes the preset file that a new master loads as its default.
// Each instance then saves; the save is loaded into a fresh instance, which
// saves again, and the two saves must be equal: data lost or changed on a
// round trip fails the target, as crashes, sanitizer reports and leaks do.
// No scene is loaded, rendered or shown in a panel.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <host/blocks/tree.h>
#include <host/host.h>
#include <host/nodes/editor.h>
#include <host/nodes/graph_error.h>
#include <host/nodes/node_system.h>
#include <host/scene/scene.h>
#include <host/services/scene_services.h>
#include <host/shading/record_layout.h>
#include <host/shading/round_trip.h>
#include <host/shading/server_instance.h>
#include <host/shading/shader_instance.h>
#include <lwsdk/module.h>

#include "module_preset.h"

extern "C" ModuleDescriptor _mod_descrip;

namespace {

using namespace host;

void runOne(std::string_view input) {
  const std::string_view data = fuzz::placePreset(input);
  const blocks::Decoded decoded = blocks::decodeBlocks(data, "fuzz");
  if (!decoded.ok()) return;

  scene::Scene &scene = SceneServices::instance().scene();
  const scene::Surface &surface = scene.addSurface(scene.addObjectFile("fuzz"), "Default");
  nodes::NodeEditor &editor = nodes::NodeSystem::instance().createEditor("fuzz", "Surface");
  // The surface carries the module's shader throughout, as in a scene that
  // uses the module: the shading state the module's instances share is
  // then made once per input, not once per instance.
  const std::unique_ptr<shading::ShaderInstance> carried = shading::ShaderInstance::create(
      "veskTessaline", surface, shading::shaderVersion(shading::RecordLayout::V96));
  for (const shading::SavingServer &server : shading::savingServers(surface, editor)) {
    try {
      const std::string fault = shading::checkRoundTrip(server, decoded.blocks);
      if (!fault.empty()) {
        std::fprintf(stderr, "module_load: %s\n", fault.c_str());
        std::abort();
      }
    } catch (const shading::InstanceError &) {
      // A master or shader the module refuses to make is no finding,
    } catch (const nodes::GraphError &) {
      // nor a node it refuses to make.
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  std::filesystem::create_directories(fuzz::presetFile().parent_path());
  Host::instance().attachModule(_mod_descrip, "tessaline (linked in)");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  SceneServices::instance().folders().set("Settings", fuzz::settingsFolder().string());
  runOne(std::string_view(reinterpret_cast<const char *>(data), size));
  // Nothing an input made stays for the next: graphs, messages, the scene.
  Host::instance().reset();
  return 0;
}
