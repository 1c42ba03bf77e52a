/*
 * Keeps one copied node inside a host-owned editor made just for it, so the copy outlives its
 * source; paste adds a further copy of it to any editor.
 */
#include "host/editing/node_clipboard.h"

#include <stdexcept>

#include "host/nodes/node_system.h"

namespace host::editing {

NodeClipboard::~NodeClipboard() {
  clear();
}

void NodeClipboard::copy(const nodes::Node &node) {
  nodes::NodeSystem &system = nodes::NodeSystem::instance();
  nodes::NodeEditor &editor = system.createEditor("clipboard", "Root");
  editor.setHostOwned(true);
  try {
    const nodes::Node &made = editor.addCopyOf(node, node.name());
    // The old clipboard is cleared only after the copy succeeded, so a failing copy keeps the
    // previous one and the catch destroys just the new editor.
    clear();
    editor_ = editor.id();
    held_ = &made;
  } catch (...) {
    system.destroyEditor(editor.id());
    throw;
  }
}

nodes::Node &NodeClipboard::paste(nodes::NodeEditor &editor, std::string name) {
  if (!held_) throw std::logic_error("nothing was copied to paste");
  if (name.empty()) name = held_->name();
  // The application keeps the copied node's name unless it is taken.
  if (editor.node(name)) name.clear();
  return editor.addCopyOf(*held_, std::move(name));
}

void NodeClipboard::clear() {
  if (editor_) nodes::NodeSystem::instance().destroyEditor(editor_);
  editor_ = nullptr;
  held_ = nullptr;
}

}  // namespace host::editing
