/*
 * Finds the node editor that belongs to no surface: the first editor, in NodeSystem order, that is
 * not host-owned and whose id no scene surface uses. masterGraph returns that editor only when at
 * least one master slot has a live instance.
 */
#include "host/shading/global_graph.h"

#include <algorithm>
#include <vector>

#include "host/nodes/node_system.h"
#include "host/shading/scene_instances.h"

namespace host::shading {

nodes::NodeEditor *globalGraph(const scene::Scene &scene) {
  std::vector<NodeEditorID> surfaceEditors;
  for (const scene::Surface *surface : scene.surfaces()) {
    surfaceEditors.push_back(surface->nodes.editor);
  }
  for (nodes::NodeEditor *editor : nodes::NodeSystem::instance().editors()) {
    // Host-owned editors are never chosen, even when no surface uses them.
    if (!editor->hostOwned() && std::find(surfaceEditors.begin(), surfaceEditors.end(),
                                          editor->id()) == surfaceEditors.end()) {
      return editor;
    }
  }
  return nullptr;
}

nodes::NodeEditor *masterGraph(const scene::Scene &scene) {
  const auto &masters = scene.masters();
  const bool live = std::any_of(masters.begin(), masters.end(), [](const scene::ServerSlot &slot) {
    return SceneInstances::instance().master(slot) != nullptr;
  });
  return live ? globalGraph(scene) : nullptr;
}

}  // namespace host::shading
