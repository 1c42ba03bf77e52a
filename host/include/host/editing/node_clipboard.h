// The node editor's clipboard: Copy keeps a node of its own, made from the
// one copied through the module's copy callback, so that what is pasted
// later does not depend on the original (edited, renamed or deleted since);
// Paste makes a new node from the clipboard's the same way.
#ifndef HOST_EDITING_NODE_CLIPBOARD_H
#define HOST_EDITING_NODE_CLIPBOARD_H

#include <string>

#include <lwsdk/node.h>

#include "host/nodes/editor.h"

namespace host::editing {

class NodeClipboard {
 public:
  NodeClipboard() = default;
  // Takes the clipboard's editor down with its node.
  ~NodeClipboard();
  NodeClipboard(const NodeClipboard &) = delete;
  NodeClipboard &operator=(const NodeClipboard &) = delete;

  bool empty() const { return held_ == nullptr; }
  // The node held, null when empty.
  const nodes::Node *held() const { return held_; }

  // Replaces what the clipboard holds with a copy of `node`. Throws
  // nodes::GraphError (the clipboard then keeps what it held).
  void copy(const nodes::Node &node);
  // A new node in `editor` made from the clipboard's (an empty name: the
  // editor chooses). Throws std::logic_error when the clipboard is empty,
  // nodes::GraphError when the editor refuses.
  nodes::Node &paste(nodes::NodeEditor &editor, std::string name = {});

  // Empties the clipboard. Call it before the modules are unloaded.
  void clear();

 private:
  NodeEditorID editor_ = nullptr;
  const nodes::Node *held_ = nullptr;
};

}  // namespace host::editing

#endif
