// The host's node system: every node editor of the process, the checks that
// keep a module's stale or foreign handles from reaching freed objects, and
// the log of what was done to the graphs.
#ifndef HOST_NODES_NODE_SYSTEM_H
#define HOST_NODES_NODE_SYSTEM_H

#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <lwsdk/node.h>

#include "host/nodes/address_set.h"

namespace host::nodes {

class Input;
class Node;
class NodeEditor;
class Output;

// One thing done to an editor, in the order done.
struct NodeLogEntry {
  std::string editor;  // the editor's title
  // "create", "destroy", "open", "init", "newTime", "cleanup", "state",
  // "update", "add", "remove", "clear", "connect", "disconnect", "set",
  // "save", "load", "copy"
  std::string event;
  std::string detail;  // e.g. "Five.Out -> Logic.A", "mode 1", "frame 3 time 0.1"
};

// "editor: event detail".
std::ostream &operator<<(std::ostream &out, const NodeLogEntry &entry);

// The process-wide node system behind the node globals. Editors are created
// by modules ("NodeEditorFuncs") and by the host itself (surfaces' graphs,
// scene files) and live until destroyed or reset().
//
// Editors are made, changed and destroyed on the main thread only, while no
// render runs. The handle checks, the log and the faults are thread-safe.
class NodeSystem {
 public:
  // Never destroyed: modules call the node tables while they shut down at
  // the end of the process, after other statics are gone.
  static NodeSystem &instance();

  // A new editor with the state enabled (1). `root` may be null (every root
  // callback then has the host's default); it is copied. An empty root name
  // becomes "Root".
  NodeEditor &createEditor(const std::string &title, const std::string &rootName,
                           const LWRootCallbacks *root = nullptr, void *rootData = nullptr);
  // Destroys the editor with all its nodes (module instances through their
  // destroy callbacks) and calls the root's destroyed callback. Returns false,
  // doing nothing, when `editor` is not a live editor.
  bool destroyEditor(NodeEditorID editor);
  // Live editors in the order created.
  std::vector<NodeEditor *> editors() const;
  // The first live editor with that title; null when none.
  NodeEditor *editorTitled(std::string_view title) const;

  // The live object behind a handle a module passed in; null for null,
  // destroyed or made-up handles. For main-thread calls: the per-sample
  // calls trust their handles rather than pay for a lookup.
  NodeEditor *findEditor(NodeEditorID id) const;
  Node *findNode(NodeID id) const;
  Input *findInput(NodeInputID id) const;
  Output *findOutput(NodeOutputID id) const;

  // Called by the objects themselves as they are made and destroyed.
  void enlist(const Node &node);
  void enlist(const Input &input);
  void enlist(const Output &output);
  void dismiss(const Node &node);
  void dismiss(const Input &input);
  void dismiss(const Output &output);

  // Appends to the log, which keeps the first 10 000 entries since it was
  // last emptied.
  void record(const NodeEditor &editor, std::string event, std::string detail = {});
  std::vector<NodeLogEntry> log() const;
  // Only the entries of one event kind.
  std::vector<NodeLogEntry> log(std::string_view event) const;

  // A module's misuse of the node tables (an unknown handle, a type the
  // host does not carry) or an evaluation refused; the call is ignored and
  // the text kept (the first 1000). Thread-safe.
  void fault(std::string text);
  std::vector<std::string> faults() const;

  // Empties the log and the faults.
  void clearLogs();
  // Destroys every editor (newest first) and empties the logs. Call it before
  // the modules whose nodes sit in the graphs are unloaded.
  void reset();

 private:
  NodeSystem() = default;

  bool isLive(const AddressSet &set, const void *object) const;

  std::vector<std::unique_ptr<NodeEditor>> editors_;  // in creation order
  // Every frame's start looks up each surface's editor: a scene of many
  // surfaces must not pay for a walk of every editor per surface.
  std::unordered_map<NodeEditorID, NodeEditor *> editorIndex_;
  mutable std::mutex mutex_;  // guards everything below; faults come from render threads
  AddressSet liveNodes_, liveInputs_, liveOutputs_;
  std::vector<NodeLogEntry> log_;
  std::vector<std::string> faults_;
};

}  // namespace host::nodes

#endif
