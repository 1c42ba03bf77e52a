/*
 * Keeps the process-wide registry of node editors and the addresses of every live node, input and
 * output, so module handles can be checked before use. It also keeps a bounded event log and fault
 * list for inspection. Editors are owned in creation order and indexed by id, while nodes and
 * sockets add and remove themselves through enlist and dismiss. One mutex guards the live-address
 * sets, the log and the faults. reset tears editors down newest first and then clears both lists.
 */
#include "host/nodes/node_system.h"

#include <algorithm>
#include <ostream>

#include "host/nodes/editor.h"

namespace host::nodes {
namespace {

// A graph that faults on every sample would otherwise grow the list without end.
constexpr std::size_t kMaxFaults = 1000;
// Every surface's editor is logged as it is made and destroyed: without a
// bound, each scene loaded and taken down would leave its entries on the heap
// for the rest of the process, between the allocations of the next scene.
constexpr std::size_t kMaxLogEntries = 10000;

}  // namespace

std::ostream &operator<<(std::ostream &out, const NodeLogEntry &entry) {
  // Prints the editor's title, the event and any detail, for example: Surface: create root "Root".
  out << entry.editor << ": " << entry.event;
  if (!entry.detail.empty()) out << ' ' << entry.detail;
  return out;
}

NodeSystem &NodeSystem::instance() {
  // The object is never deleted, so calls made while statics are being destroyed still find it.
  static NodeSystem *system = new NodeSystem;
  return *system;
}

NodeEditor &NodeSystem::createEditor(const std::string &title, const std::string &rootName,
                                     const LWRootCallbacks *root, void *rootData) {
  editors_.push_back(
      std::make_unique<NodeEditor>(title, rootName.empty() ? "Root" : rootName, root, rootData));
  NodeEditor &editor = *editors_.back();
  editorIndex_.emplace(editor.id(), &editor);
  record(editor, "create", "root \"" + editor.root().name() + "\"");
  return editor;
}

bool NodeSystem::destroyEditor(NodeEditorID id) {
  // Erasing from the index first returns false for an unknown id before any search. It also leaves
  // the editor unfindable by id while it is being destroyed.
  if (!editorIndex_.erase(id)) return false;
  // From the newest: reset() destroys newest first, and so does a scene
  // that is taken apart.
  auto found = std::find_if(editors_.rbegin(), editors_.rend(),
                            [id](const auto &editor) { return editor->id() == id; });
  std::unique_ptr<NodeEditor> editor = std::move(*found);
  // std::next(found).base() is the forward iterator to the element the reverse iterator points at.
  editors_.erase(std::next(found).base());
  // Logged before destruction, while the editor's title can still be read.
  record(*editor, "destroy");
  editor.reset();
  return true;
}

std::vector<NodeEditor *> NodeSystem::editors() const {
  std::vector<NodeEditor *> all;
  for (const auto &editor : editors_) all.push_back(editor.get());
  return all;
}

NodeEditor *NodeSystem::editorTitled(std::string_view title) const {
  for (const auto &editor : editors_) {
    if (editor->title() == title) return editor.get();
  }
  return nullptr;
}

NodeEditor *NodeSystem::findEditor(NodeEditorID id) const {
  auto found = editorIndex_.find(id);
  return found == editorIndex_.end() ? nullptr : found->second;
}

bool NodeSystem::isLive(const AddressSet &set, const void *object) const {
  std::lock_guard lock(mutex_);
  return set.contains(object);
}

Node *NodeSystem::findNode(NodeID id) const {
  // The handle is the node's address, so a live entry is cast straight back.
  return isLive(liveNodes_, id) ? reinterpret_cast<Node *>(id) : nullptr;
}

Input *NodeSystem::findInput(NodeInputID id) const {
  return isLive(liveInputs_, id) ? Input::from(id) : nullptr;
}

Output *NodeSystem::findOutput(NodeOutputID id) const {
  return isLive(liveOutputs_, id) ? Output::from(id) : nullptr;
}

void NodeSystem::enlist(const Node &node) {
  std::lock_guard lock(mutex_);
  liveNodes_.insert(&node);
}

void NodeSystem::enlist(const Input &input) {
  std::lock_guard lock(mutex_);
  liveInputs_.insert(&input);
}

void NodeSystem::enlist(const Output &output) {
  std::lock_guard lock(mutex_);
  liveOutputs_.insert(&output);
}

void NodeSystem::dismiss(const Node &node) {
  std::lock_guard lock(mutex_);
  liveNodes_.erase(&node);
}

void NodeSystem::dismiss(const Input &input) {
  std::lock_guard lock(mutex_);
  liveInputs_.erase(&input);
}

void NodeSystem::dismiss(const Output &output) {
  std::lock_guard lock(mutex_);
  liveOutputs_.erase(&output);
}

void NodeSystem::record(const NodeEditor &editor, std::string event, std::string detail) {
  std::lock_guard lock(mutex_);
  // Once the log is full, later entries are dropped and the earliest ones kept.
  if (log_.size() < kMaxLogEntries)
    log_.push_back({editor.title(), std::move(event), std::move(detail)});
}

std::vector<NodeLogEntry> NodeSystem::log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<NodeLogEntry> NodeSystem::log(std::string_view event) const {
  std::lock_guard lock(mutex_);
  std::vector<NodeLogEntry> matching;
  // Matches the event name exactly, for example "destroy".
  for (const NodeLogEntry &entry : log_) {
    if (entry.event == event) matching.push_back(entry);
  }
  return matching;
}

void NodeSystem::fault(std::string text) {
  std::lock_guard lock(mutex_);
  // Like the log, the fault list keeps its first kMaxFaults entries and drops later ones.
  if (faults_.size() < kMaxFaults) faults_.push_back(std::move(text));
}

std::vector<std::string> NodeSystem::faults() const {
  std::lock_guard lock(mutex_);
  return faults_;
}

void NodeSystem::clearLogs() {
  std::lock_guard lock(mutex_);
  log_.clear();
  faults_.clear();
}

void NodeSystem::reset() {
  while (!editors_.empty()) destroyEditor(editors_.back()->id());
  clearLogs();
}

}  // namespace host::nodes
