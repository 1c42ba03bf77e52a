#include "host/shading/global_graph.h"

#include <algorithm>
#include <vector>

#include "host/nodes/node_system.h"

namespace host::shading {

nodes::NodeEditor *globalGraph(const scene::Scene &scene) {
  std::vector<NodeEditorID> surfaceEditors;
  for (const scene::Surface *surface : scene.surfaces()) {
    surfaceEditors.push_back(surface->nodes.editor);
  }
  for (nodes::NodeEditor *editor : nodes::NodeSystem::instance().editors()) {
    if (std::find(surfaceEditors.begin(), surfaceEditors.end(), editor->id()) ==
        surfaceEditors.end()) {
      return editor;
    }
  }
  return nullptr;
}

}  // namespace host::shading
