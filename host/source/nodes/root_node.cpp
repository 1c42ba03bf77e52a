/*
 * Forwards a root node's calls to the module's callback table, passing the module's data pointer
 * each time. Any callback left null yields a neutral result: no error, zero flags or preview, or a
 * black colour.
 */
#include "host/nodes/root_node.h"

namespace host::nodes {

RootNode::RootNode(NodeEditor &editor, std::string name, const LWRootCallbacks *callbacks,
                   void *data)
    : Node(editor, std::move(name)), data_(data) {
  // The table is copied by value, so the caller's table need not outlive the node.
  if (callbacks) callbacks_ = *callbacks;
}

const std::string &RootNode::typeName() const {
  static const std::string root = "Root";
  return root;
}

LWError RootNode::init(int mode) {
  return callbacks_.init ? callbacks_.init(data_, mode) : nullptr;
}

void RootNode::cleanup() {
  if (callbacks_.cleanup) callbacks_.cleanup(data_);
}

LWError RootNode::newTime(LWFrame frame, LWTime time) {
  return callbacks_.newTime ? callbacks_.newTime(data_, frame, time) : nullptr;
}

unsigned int RootNode::flags() const {
  return callbacks_.flags ? callbacks_.flags(data_) : 0u;
}

int RootNode::preview(int width, int height) const {
  return callbacks_.preview ? callbacks_.preview(data_, width, height) : 0;
}

void RootNode::colour(LWNodalAccess *access, double colour[3]) const {
  // Zeroed first, so a missing callback, or one that writes nothing, gives black.
  colour[0] = colour[1] = colour[2] = 0.0;
  if (callbacks_.color) callbacks_.color(data_, access, colour);
}

void RootNode::destroyed() const {
  if (callbacks_.destroyed) callbacks_.destroyed(data_);
}

}  // namespace host::nodes
