// libFuzzer target: the module's own readers, through the headless host as
// the application drives them. An input is a scene file (text or binary)
// whose master holds the module's data: the global graph with any of the
// module's nodes, and the scene's light group. What follows a line
// "%%preset" becomes a preset file that a new master loads as its default.
// Each input is loaded (instances made, their data read) and its module data
// saved back. A first byte below a space (which no scene file begins with
// but for blank space) chooses what else the input pays for, one bit each:
// render a few samples, open and read the master's panel, press its
// buttons (the next byte then chooses which), open and read the panel of
// every module node of the global graph, and write the scene file. Crashes,
// sanitizer reports and leaks fail.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <host/host.h>
#include <host/messages.h>
#include <host/nodes/editor.h>
#include <host/nodes/module_node.h>
#include <host/nodes/node_system.h>
#include <host/panels/classic_service.h>
#include <host/panels/xpanel_service.h>
#include <host/render/frame_renderer.h>
#include <host/render/render_scene.h>
#include <host/render/tile_pool.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/module_hooks.h>
#include <host/shading/record_layout.h>
#include <host/shading/scene_instances.h>
#include <lwsdk/module.h>

#include "module_preset.h"

extern "C" ModuleDescriptor _mod_descrip;

namespace {

using namespace host;

scene::SceneReadOptions sandbox() {
  scene::SceneReadOptions options;
  options.allowExternalFiles = false;
  options.maxPoints = 1 << 12;
  options.maxPolygons = 1 << 12;
  return options;
}

void readEveryValue(panels::XPanel &panel) {
  for (const panels::LayoutEntry &entry : panel.layout()) {
    if (entry.isGroup) continue;
    // Buttons and read-only lines show no value a user could read or set.
    const panels::XControl *control = panel.control(entry.id);
    if (!control || !control->hasValue || control->valueType == panels::ValueType::Unknown) {
      continue;
    }
    (void)panel.value(entry.id);
    (void)panel.choices(entry.id);
  }
}

// What an input asks for beyond loading and saving its module data.
enum Step : std::uint8_t {
  kRender = 1,
  kMasterPanel = 2,
  kPressButtons = 4,
  kNodePanels = 8,
  kWriteScene = 16,
};

struct Steps {
  std::uint8_t steps = 0;
  std::uint8_t buttons = 0;  // bit i % 8: press the master panel's i-th button
  bool has(Step step) const { return (steps & step) != 0; }
};

// Takes the choosing bytes off the front of `input`.
Steps takeSteps(std::string_view &input) {
  Steps chosen;
  if (input.empty() || static_cast<unsigned char>(input[0]) >= 0x20) return chosen;
  chosen.steps = static_cast<std::uint8_t>(input[0]);
  input.remove_prefix(1);
  if (chosen.has(kPressButtons) && !input.empty()) {
    chosen.buttons = static_cast<std::uint8_t>(input[0]);
    input.remove_prefix(1);
  }
  return chosen;
}

// The master's panel, then what the chosen buttons open (the graph, the
// global light group, the presets), as a user would go through them.
void openMasterPanels(shading::MasterInstance &master, const Steps &steps) {
  const LWXPanelID id = master.openInterface();
  if (!id) return;
  panels::XPanel &panel = panels::XPanelService::instance().panel(id);
  readEveryValue(panel);
  if (!steps.has(kPressButtons)) return;
  int button = 0;
  for (const panels::LayoutEntry &entry : panel.layout()) {
    const panels::XControl *control = panel.control(entry.id);
    if (!control || control->kind != "vButton") continue;
    const bool chosen = (steps.buttons >> (button++ % 8)) & 1;
    if (!chosen || !panel.isEnabled(entry.id)) continue;
    try {
      panel.click(entry.id);
    } catch (const std::exception &) {
      // A control the host refuses to press (hidden, say) is no finding.
    }
  }
}

void openNodePanels() {
  for (nodes::NodeEditor *editor : nodes::NodeSystem::instance().editors()) {
    for (nodes::Node *node : editor->nodes()) {
      auto *moduleNode = dynamic_cast<nodes::ModuleNode *>(node);
      if (!moduleNode) continue;
      LWInterface local{moduleNode->instance(), nullptr};
      if (moduleNode->module().activate(LWNODE_ICLASS, moduleNode->typeName(), 5, &local) !=
              AFUNC_OK ||
          !local.panel) {
        continue;
      }
      readEveryValue(panels::XPanelService::instance().panel(local.panel));
    }
  }
}

void renderSamples(scene::Scene &scene) {
  render::RenderScene renderScene;
  try {
    renderScene = render::buildRenderScene(scene);
  } catch (const std::invalid_argument &) {
    return;  // no usable camera: nothing to render
  }
  static render::TilePool pool(1);
  render::FrameSettings settings;
  settings.width = 4;
  settings.height = 3;
  settings.samplesPerPixel = 1;
  const render::FrameRenderer renderer(renderScene, pool, settings);
  shading::ModuleHooks hooks(scene, renderScene, shading::RecordLayout::V96);
  renderer.renderSequence({1}, 30.0, hooks, {});
}

void runOne(std::string_view input) {
  const Steps steps = takeSteps(input);
  const std::string_view sceneText = fuzz::placePreset(input);
  std::unique_ptr<scene::Scene> loaded;
  try {
    loaded = scene::readScene(sceneText, "fuzz.scene", sandbox());
  } catch (const scene::SceneError &) {
    return;
  }
  scene::Scene &scene = SceneServices::instance().setScene(std::move(loaded));
  shading::SceneInstances::instance().instantiate(scene, shading::RecordLayout::V96);
  if (steps.has(kRender)) renderSamples(scene);
  if (steps.has(kMasterPanel)) {
    for (scene::ServerSlot &slot : scene.masters()) {
      if (shading::MasterInstance *master = shading::SceneInstances::instance().master(slot)) {
        try {
          openMasterPanels(*master, steps);
        } catch (const shading::InstanceError &) {
        }
      }
    }
  }
  if (steps.has(kNodePanels)) openNodePanels();
  shading::SceneInstances::instance().save(scene);
  if (steps.has(kWriteScene)) (void)scene::writeScene(scene, blocks::Encoding::Text);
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
  // Everything the input made goes before the next one, as when the
  // application closes a scene: instances, graphs, panels, messages.
  shading::SceneInstances::instance().clear();
  nodes::NodeSystem::instance().reset();
  panels::XPanelService::instance().reset();
  panels::ClassicPanelService::instance().reset();
  Host::instance().reset();
  return 0;
}
