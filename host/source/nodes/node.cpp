/*
 * Owns a node's input and output sockets and keeps the node registered with NodeSystem while it
 * exists, so handles given to modules can be checked for liveness. Sockets are held by unique_ptr
 * in insertion order. Lookup is by name and removal is by address. Removing an output first
 * disconnects every input it fed and then notifies each of them.
 */
#include "host/nodes/node.h"

#include <algorithm>

#include "host/nodes/node_system.h"

namespace host::nodes {
namespace {

template <typename Socket>
Socket *named(const std::vector<std::unique_ptr<Socket>> &sockets, std::string_view name) {
  // Scans in insertion order, so with duplicate names the earliest socket wins; no match gives
  // nullptr.
  for (const auto &socket : sockets) {
    if (socket->name() == name) return socket.get();
  }
  return nullptr;
}

template <typename Socket>
std::unique_ptr<Socket> takeOut(std::vector<std::unique_ptr<Socket>> &sockets,
                                const Socket &socket) {
  // Matches by address, not by name, so a socket owned by another node is not found and nothing is
  // erased.
  auto found = std::find_if(sockets.begin(), sockets.end(),
                            [&](const auto &owned) { return owned.get() == &socket; });
  if (found == sockets.end()) return nullptr;
  std::unique_ptr<Socket> taken = std::move(*found);
  sockets.erase(found);
  return taken;
}

}  // namespace

Node::Node(NodeEditor &editor, std::string name) : editor_(&editor), name_(std::move(name)) {
  // Registering in the constructor lets findNode accept this node's id from the moment it exists.
  NodeSystem::instance().enlist(*this);
}

// Outputs go first, while the inputs they may feed on this same node exist.
Node::~Node() {
  outputs_.clear();
  inputs_.clear();
  NodeSystem::instance().dismiss(*this);
}

Input *Node::input(std::string_view name) const {
  return named(inputs_, name);
}

Output *Node::output(std::string_view name) const {
  return named(outputs_, name);
}

Input &Node::addInput(ConnectionType type, std::string name, NodeInputEvent *event) {
  inputs_.push_back(std::make_unique<Input>(*this, type, std::move(name), event));
  return *inputs_.back();
}

Output &Node::addOutput(ConnectionType type, std::string name) {
  outputs_.push_back(std::make_unique<Output>(*this, type, std::move(name)));
  return *outputs_.back();
}

bool Node::removeInput(const Input &input) {
  // The taken Input is destroyed at the end of this statement; its destructor unlinks it from its
  // source and removes it from the live set.
  return takeOut(inputs_, input) != nullptr;
}

bool Node::removeOutput(const Output &output) {
  std::unique_ptr<Output> taken = takeOut(outputs_, output);
  if (!taken) return false;
  // The list is copied because unlink edits the output's targets. All targets are unlinked before
  // any is notified, so an event handler finds none of them still attached.
  const std::vector<Input *> fed = taken->targets();
  for (Input *target : fed) unlink(*target);
  for (Input *target : fed) target->notify(NIE_DISCONNECT);
  return true;
}

}  // namespace host::nodes
