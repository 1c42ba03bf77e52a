/*
 * Keeps live shader instances and module nodes informed around item edits. Before an item is
 * removed, askUsedItems has every live server instance and every module node report the items it
 * uses. tellIdChanges then passes the resulting renumbering to the same receivers as one
 * LWITEM_NULL-terminated array of old and new id pairs. deleteItem refuses an unknown id and the
 * scene's last camera, and otherwise runs these steps in that order.
 */
#include "host/editing/item_edits.h"

#include <stdexcept>

#include "host/nodes/editor.h"
#include "host/nodes/module_node.h"
#include "host/nodes/node_system.h"
#include "host/shading/scene_instances.h"

namespace host::editing {
namespace {

// Every module node of every editor, in the order the editors were made.
template <class Each>
void forEachModuleNode(const Each &each) {
  for (nodes::NodeEditor *editor : nodes::NodeSystem::instance().editors()) {
    for (nodes::Node *node : editor->nodes()) {
      // Native nodes are skipped, and only module nodes receive the calls.
      if (node->kind() == nodes::Node::Kind::Module) each(static_cast<nodes::ModuleNode &>(*node));
    }
  }
}

std::size_t cameras(const scene::Scene &scene) {
  std::size_t count = 0;
  // Adds one per camera, since the comparison converts to 0 or 1.
  for (const auto &item : scene.items()) count += item->type == scene::ItemType::Camera;
  return count;
}

}  // namespace

void askUsedItems() {
  for (shading::ServerInstance *instance : shading::SceneInstances::instance().live()) {
    instance->useItems();
  }
  forEachModuleNode([](nodes::ModuleNode &node) { node.useItems(); });
}

void tellIdChanges(const std::vector<scene::IdChange> &changes) {
  if (changes.empty()) return;
  std::vector<LWItemID> pairs;
  // Three changes take eight slots: six ids and two terminators.
  pairs.reserve(changes.size() * 2 + 2);
  for (const scene::IdChange &change : changes) {
    pairs.push_back(change.first);
    pairs.push_back(change.second);
  }
  // The terminating pair starts with LWITEM_NULL, which is where readers such as
  // CallbackTrace::pairs stop.
  pairs.push_back(LWITEM_NULL);
  pairs.push_back(LWITEM_NULL);
  for (shading::ServerInstance *instance : shading::SceneInstances::instance().live()) {
    instance->changeIds(pairs.data());
  }
  forEachModuleNode([&](nodes::ModuleNode &node) { node.changeIds(pairs.data()); });
}

std::vector<scene::IdChange> deleteItem(scene::Scene &scene, LWItemID id) {
  const scene::Item *item = scene.item(id);
  if (!item) throw std::invalid_argument("no item " + std::to_string(id) + " in the scene");
  // Any camera but the last may be deleted.
  if (item->type == scene::ItemType::Camera && cameras(scene) == 1) {
    throw std::invalid_argument("\"" + item->name +
                                "\" is the scene's only camera, which the application keeps");
  }
  // Instances are asked before the scene changes, while the item still exists.
  askUsedItems();
  std::vector<scene::IdChange> changes = scene.removeItem(id);
  tellIdChanges(changes);
  return changes;
}

}  // namespace host::editing
