/*
 * An editor owns a root node and a list of other nodes, and every change to the graph goes through
 * it. It checks names and sockets and throws GraphError naming the editor on failure. Each change
 * is recorded with the NodeSystem, then the update callback runs. Links are made and cut with link
 * and unlink, and inputs hear of them through notify. Render notifications go to the root and then
 * to each node in order, keeping the first error's text in the editor so it outlives the call.
 */
#include "host/nodes/editor.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <unordered_set>

#include "graph_draft.h"
#include "graph_io.h"
#include "host/nodes/graph_error.h"
#include "host/nodes/node_system.h"
#include "wiring.h"

namespace host::nodes {
namespace {

// Formats a connection as operator<< does, for recorded details.
std::string arrow(const Connection &connection) {
  std::ostringstream out;
  out << connection;
  return out.str();
}

}  // namespace

// Prints "from.output -> to.input", e.g. "Noise (1).Color -> Surface.Diffuse".
std::ostream &operator<<(std::ostream &out, const Connection &connection) {
  return out << connection.fromNode << '.' << connection.fromOutput << " -> " << connection.toNode
             << '.' << connection.toInput;
}

NodeEditor::NodeEditor(std::string title, std::string rootName, const LWRootCallbacks *root,
                       void *rootData)
    : title_(std::move(title)),
      root_(std::make_unique<RootNode>(*this, std::move(rootName), root, rootData)) {}

NodeEditor::~NodeEditor() {
  // No survivors are notified, since the whole editor is going; the root hears it is destroyed
  // only after every other node is gone.
  removeNodes(nodes(), false);
  root_->destroyed();
}

std::string NodeEditor::describe() const {
  return "editor \"" + title_ + "\"";
}

Input &NodeEditor::addRootInput(ConnectionType type, std::string name, NodeInputEvent *event) {
  return root_->addInput(type, std::move(name), event);
}

// ---- The graph ----

ModuleNode &NodeEditor::addModuleNode(const std::string &server, std::string name) {
  // An empty name becomes the first free "type (n)"; an explicit name must not be in use.
  if (name.empty()) name = freeName(server);
  checkNewName(name);
  // The name is checked before create, so a clash throws before any node is made or added.
  return static_cast<ModuleNode &>(adopt(ModuleNode::create(*this, name, server), server));
}

NativeNode &NodeEditor::addNativeNode(const NativeRecipe &recipe, std::string name) {
  const NativeType *type = findNativeType(recipe.type);
  if (!type) throw GraphError(describe() + ": no native node type \"" + recipe.type + "\"");
  if (name.empty()) name = freeName(recipe.type);
  checkNewName(name);
  auto node = std::make_unique<NativeNode>(*this, name, *type);
  // Settings are applied before adopt, so a failing set throws with nothing added and no update
  // sent.
  for (const NativeSetting &setting : recipe.settings) node->set(setting.name, setting.value);
  return static_cast<NativeNode &>(adopt(std::move(node), recipe.type));
}

void NodeEditor::removeNode(std::string_view name) {
  Node &node = requireNode(name);
  if (&node == root_.get()) throw GraphError(describe() + ": the root cannot be removed");
  // `name` may be the node's own, which goes with it.
  std::string removed(name);
  // true: inputs of other nodes fed by this node hear NIE_INPUTNODEDESTROY and then
  // NIE_DISCONNECT.
  removeNodes({&node}, true);
  record("remove", std::move(removed));
  triggerUpdate();
}

Node &NodeEditor::addCopyOf(const Node &source, std::string name) {
  if (source.kind() == Node::Kind::Root) {
    throw GraphError(describe() + ": the root \"" + source.name() + "\" cannot be copied");
  }
  // A native copy takes the source's settings. A module copy is created fresh from the server name
  // and filled by copyFrom, whose non-empty result is an error.
  if (source.kind() == Node::Kind::Native) {
    const auto &native = static_cast<const NativeNode &>(source);
    const NativeType *type = findNativeType(native.typeName());
    if (!type) throw GraphError(describe() + ": no native node type \"" + native.typeName() + "\"");
    if (name.empty()) name = freeName(native.typeName());
    checkNewName(name);
    auto node = std::make_unique<NativeNode>(*this, name, *type);
    node->copySettings(native);
    return adopt(std::move(node), native.typeName() + ", a copy of " + source.name());
  }
  const auto &original = static_cast<const ModuleNode &>(source);
  if (name.empty()) name = freeName(original.typeName());
  checkNewName(name);
  std::unique_ptr<ModuleNode> made = ModuleNode::create(*this, name, original.typeName());
  const std::string error = made->copyFrom(original);
  if (!error.empty()) {
    throw GraphError(describe() + ": copying " + source.name() + " failed: " + error);
  }
  return adopt(std::move(made), original.typeName() + ", a copy of " + source.name());
}

void NodeEditor::renameNode(std::string_view name, std::string newName) {
  Node &node = requireNode(name);
  if (&node == root_.get()) throw GraphError(describe() + ": the root cannot be renamed");
  // Renaming to the current name does nothing and records nothing.
  if (node.name() == newName) return;
  checkNewName(newName);
  record("rename", node.name() + " -> " + newName);
  // Nothing is recorded or changed until the new name passes its check.
  node.name_ = std::move(newName);
  triggerUpdate();
}

void NodeEditor::clear() {
  // With only the root present, nothing is recorded and no update is sent.
  if (nodes_.empty()) return;
  removeNodes(nodes(), true);
  record("clear");
  triggerUpdate();
}

Node *NodeEditor::node(std::string_view name) const {
  // The root is tried first, so it is found by name like any other node.
  if (root_->name() == name) return root_.get();
  for (const auto &node : nodes_) {
    if (node->name() == name) return node.get();
  }
  return nullptr;
}

std::vector<Node *> NodeEditor::nodes() const {
  std::vector<Node *> all;
  for (const auto &node : nodes_) all.push_back(node.get());
  return all;
}

void NodeEditor::connect(std::string_view fromNode, std::string_view output,
                         std::string_view toNode, std::string_view input) {
  Node &source = requireNode(fromNode);
  Output *from = source.output(output);
  if (!from) {
    throw GraphError(describe() + ": " + source.name() + " has no output \"" + std::string(output) +
                     "\"");
  }
  Input &to = requireInput(toNode, input);
  // connectionProblem returns empty text when the pair may be joined; otherwise its text ends the
  // thrown message.
  std::string problem = connectionProblem(*from, to);
  if (!problem.empty()) {
    throw GraphError(describe() + ": cannot connect " + describeSocket(*from) + " to " +
                     describeSocket(to) + ": " + problem);
  }
  // An input takes one connection: an existing one is cut, recorded and notified first, so the
  // input hears NIE_DISCONNECT before NIE_CONNECT.
  if (to.isConnected()) {
    record("disconnect", arrow(connectionInto(to)));
    unlink(to);
    to.notify(NIE_DISCONNECT);
  }
  link(*from, to);
  record("connect", arrow(connectionInto(to)));
  to.notify(NIE_CONNECT);
  triggerUpdate();
}

void NodeEditor::disconnect(std::string_view toNode, std::string_view input) {
  Input &to = requireInput(toNode, input);
  // Disconnecting an unconnected input is no error and records nothing.
  if (!to.isConnected()) return;
  record("disconnect", arrow(connectionInto(to)));
  unlink(to);
  to.notify(NIE_DISCONNECT);
  triggerUpdate();
}

std::vector<Connection> NodeEditor::connections() const {
  std::vector<Connection> all;
  // The root is walked last, so connections into it come at the end of the list.
  std::vector<const Node *> targets(nodes_.size());
  std::transform(nodes_.begin(), nodes_.end(), targets.begin(),
                 [](const auto &node) { return node.get(); });
  targets.push_back(root_.get());
  for (const Node *node : targets) {
    for (const auto &input : node->inputs()) {
      if (input->isConnected()) all.push_back(connectionInto(*input));
    }
  }
  return all;
}

void NodeEditor::set(std::string_view node, std::string_view setting, const TypedValue &value) {
  Node &target = requireNode(node);
  if (target.kind() != Node::Kind::Native) {
    throw GraphError(describe() + ": " + target.name() + " is not a native node");
  }
  // The record shows the value as passed in.
  static_cast<NativeNode &>(target).set(setting, value);
  std::ostringstream detail;
  detail << target.name() << '.' << setting << " = " << value;
  record("set", detail.str());
  triggerUpdate();
}

void NodeEditor::copyGraphFrom(const NodeEditor &source) {
  // Nodes and links are gathered in a GraphDraft, and commit is reached only after every node has
  // been copied.
  GraphDraft draft(*this);
  for (const Node *node : source.nodes()) {
    if (node->kind() == Node::Kind::Native) {
      auto &native = static_cast<const NativeNode &>(*node);
      draft.addNativeNode(native.typeName(), native.name()).copySettings(native);
      continue;
    }
    auto &original = static_cast<const ModuleNode &>(*node);
    std::string error =
        draft.addModuleNode(original.typeName(), original.name()).copyFrom(original);
    if (!error.empty()) {
      throw GraphError(describe() + ": copying " + original.name() + " failed: " + error);
    }
  }
  for (Connection connection : source.connections()) {
    // Connections into the source's root go to this editor's root, whose name may differ.
    if (connection.toNode == source.root().name()) connection.toNode = root_->name();
    draft.link(connection);
  }
  draft.commit("copy", "from " + source.describe());
}

// ---- Evaluation ----

TypedValue NodeEditor::evaluateRoot(std::string_view input, LWNodalAccess *access) const {
  const Input &in = requireInput(root_->name(), input);
  // The value starts as the type's zero; an unset zero or a failed evaluation gives an empty
  // TypedValue rather than throwing.
  TypedValue value = TypedValue::zero(in.type());
  if (!value.isSet() || !in.evaluate(access, value.data())) return {};
  return value;
}

TypedValue NodeEditor::evaluateOutput(std::string_view node, std::string_view output,
                                      LWNodalAccess *access) const {
  const Node &source = requireNode(node);
  const Output *out = source.output(output);
  if (!out) {
    throw GraphError(describe() + ": " + source.name() + " has no output \"" + std::string(output) +
                     "\"");
  }
  TypedValue value = TypedValue::zero(out->type());
  if (!value.isSet() || !out->evaluate(access, out->type(), value.data())) return {};
  return value;
}

// ---- Editor state ----

void NodeEditor::setUpdate(NodeEditorUpdate *update, void *userData) {
  update_ = update;
  updateData_ = userData;
}

void NodeEditor::triggerUpdate() {
  // "update" is recorded even when no callback is set.
  record("update");
  if (update_) update_(id(), updateData_);
}

void NodeEditor::setState(short state) {
  state_ = state;
  record("state", std::to_string(state));
}

void NodeEditor::open() {
  record("open");
}

// ---- Render notifications ----

LWError NodeEditor::init(int mode) {
  record("init", "mode " + std::to_string(mode));
  std::string first;
  // Only the first error text is kept, yet every node still gets the call.
  auto keep = [&first](LWError error) {
    if (error && first.empty()) first = error;
  };
  keep(root_->init(mode));
  for (const auto &node : nodes_) keep(node->init(mode));
  // Storing the text in error_ keeps the returned pointer valid until the next keepError.
  return keepError(first);
}

void NodeEditor::cleanup() {
  record("cleanup");
  root_->cleanup();
  for (const auto &node : nodes_) node->cleanup();
}

LWError NodeEditor::newTime(LWFrame frame, LWTime time) {
  std::ostringstream detail;
  detail << "frame " << frame << " time " << time;
  record("newTime", detail.str());
  std::string first;
  auto keep = [&first](LWError error) {
    if (error && first.empty()) first = error;
  };
  keep(root_->newTime(frame, time));
  for (const auto &node : nodes_) keep(node->newTime(frame, time));
  return keepError(first);
}

// ---- Persistence ----

std::string NodeEditor::save(const LWSaveState &state) const {
  record("save");
  return saveGraph(*this, state);
}

std::string NodeEditor::load(const LWLoadState &state) {
  std::string error = loadGraph(*this, state);
  if (!error.empty()) record("load", "failed: " + error);
  return error;
}

// ---- Items ----

std::vector<LWItemID> NodeEditor::usedItems() const {
  std::vector<LWItemID> items;
  for (const auto &node : nodes_) {
    if (node->kind() != Node::Kind::Module) continue;
    const LWItemID *used = static_cast<const ModuleNode &>(*node).useItems();
    // Each node's list ends at LWITEM_NULL and a null list is skipped; an item used by several
    // nodes appears once, in first-seen order.
    for (; used && *used != LWITEM_NULL; ++used) {
      if (std::find(items.begin(), items.end(), *used) == items.end()) items.push_back(*used);
    }
  }
  return items;
}

void NodeEditor::changeItemIds(const LWItemID *pairs) {
  for (const auto &node : nodes_) {
    // Native nodes and the root are not given the pairs.
    if (node->kind() == Node::Kind::Module) static_cast<ModuleNode &>(*node).changeIds(pairs);
  }
}

LWError NodeEditor::keepError(std::string text) {
  error_ = std::move(text);
  return error_.empty() ? nullptr : error_.c_str();
}

// ---- Internals ----

std::string NodeEditor::freeName(const std::string &type) const {
  // Counts from 1: e.g. "Noise (1)", then "Noise (2)" if the first is taken.
  for (int n = 1;; ++n) {
    std::string candidate = type + " (" + std::to_string(n) + ")";
    if (!node(candidate)) return candidate;
  }
}

void NodeEditor::checkNewName(const std::string &name) const {
  if (name.find('\0') != std::string::npos) {
    throw GraphError(describe() + ": a node name cannot hold a zero byte");
  }
  // node() would also find the root, but this gives the clash its own message.
  if (name == root_->name()) {
    throw GraphError(describe() + ": \"" + name + "\" is the root's name");
  }
  if (node(name)) throw GraphError(describe() + ": a node named \"" + name + "\" exists");
}

Node &NodeEditor::requireNode(std::string_view name) const {
  Node *found = node(name);
  if (!found) throw GraphError(describe() + ": no node named \"" + std::string(name) + "\"");
  return *found;
}

Input &NodeEditor::requireInput(std::string_view node, std::string_view input) const {
  Node &target = requireNode(node);
  Input *found = target.input(input);
  if (!found) {
    throw GraphError(describe() + ": " + target.name() + " has no input \"" + std::string(input) +
                     "\"");
  }
  return *found;
}

Node &NodeEditor::adopt(std::unique_ptr<Node> node, const std::string &detail) {
  // The node is in nodes_ before the update callback runs, so the callback can see it.
  nodes_.push_back(std::move(node));
  Node &added = *nodes_.back();
  record("add", added.name() + " (" + detail + ")");
  triggerUpdate();
  return added;
}

// Connections are cut before anyone hears of it, and the nodes are destroyed
// only after that, newest first, so that no callback meets a half-removed
// graph.
void NodeEditor::removeNodes(const std::vector<Node *> &doomed, bool notifySurvivors) {
  // going tells links between doomed nodes apart from links into survivors.
  const std::unordered_set<const Node *> going(doomed.begin(), doomed.end());
  std::vector<Input *> orphaned;
  for (Node *node : doomed) {
    for (const auto &output : node->outputs()) {
      // fed is a copy, since unlink may change the output's own list while it is walked.
      const std::vector<Input *> fed = output->targets();
      for (Input *target : fed) {
        // Only inputs on surviving nodes are collected for notice.
        if (!going.count(&target->node())) orphaned.push_back(target);
        unlink(*target);
      }
    }
    // Links into doomed nodes are cut too, all before any node is destroyed.
    for (const auto &input : node->inputs()) unlink(*input);
  }
  if (notifySurvivors) {
    for (Input *input : orphaned) {
      input->notify(NIE_INPUTNODEDESTROY);
      input->notify(NIE_DISCONNECT);
    }
  }
  std::vector<std::unique_ptr<Node>> kept, removed;
  // Survivors keep their order, and removed nodes are gathered in nodes_ order, so the pop_back
  // loop destroys the newest first.
  for (auto &node : nodes_) (going.count(node.get()) ? removed : kept).push_back(std::move(node));
  nodes_ = std::move(kept);
  while (!removed.empty()) removed.pop_back();
}

void NodeEditor::replaceNodes(std::vector<std::unique_ptr<Node>> nodes) {
  // The current nodes are removed with notice before the new list is installed; no update is sent
  // here.
  removeNodes(this->nodes(), true);
  nodes_ = std::move(nodes);
}

void NodeEditor::record(std::string event, std::string detail) const {
  // The log lives in NodeSystem rather than the editor, which is why const methods can record.
  NodeSystem::instance().record(*this, std::move(event), std::move(detail));
}

}  // namespace host::nodes
