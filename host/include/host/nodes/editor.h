// A node editor: one graph of nodes ending in a root, with the state the
// application keeps beside it (enabled state, update callback, channel
// group), its render notifications and its persistence.
#ifndef HOST_NODES_EDITOR_H
#define HOST_NODES_EDITOR_H

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <lwsdk/io.h>
#include <lwsdk/node.h>

#include "host/nodes/graph_error.h"
#include "host/nodes/module_node.h"
#include "host/nodes/native_nodes.h"
#include "host/nodes/root_node.h"
#include "host/nodes/value.h"

namespace host::nodes {

class NodeSystem;

// One connection, by names: output `fromOutput` of node `fromNode` feeds
// input `toInput` of node `toNode` (the root by its name).
struct Connection {
  std::string fromNode, fromOutput, toNode, toInput;
  friend bool operator==(const Connection &a, const Connection &b) {
    return a.fromNode == b.fromNode && a.fromOutput == b.fromOutput && a.toNode == b.toNode &&
           a.toInput == b.toInput;
  }
};

// "Five.Out -> Logic.A".
std::ostream &operator<<(std::ostream &out, const Connection &connection);

// Graph edits come from the main thread while no render runs; evaluation
// (evaluateRoot(), evaluateOutput(), Input::evaluate()) may run on any
// number of threads at once between edits.
//
// The host's C++ operations that change the graph (adding, removing,
// connecting, disconnecting, setting, loading, copying) each call the update
// callback once when they succeed, as the application's editor does after a
// user's edit. What a module does through the node tables (declaring inputs,
// destroying them) calls nothing.
//
// Every failing operation throws GraphError and leaves the graph as it was.
class NodeEditor {
 public:
  // Made by NodeSystem::createEditor(); `rootName` must not be empty.
  NodeEditor(std::string title, std::string rootName, const LWRootCallbacks *root, void *rootData);
  // Destroys every node without input events, then calls the root's
  // destroyed callback.
  ~NodeEditor();
  NodeEditor(const NodeEditor &) = delete;
  NodeEditor &operator=(const NodeEditor &) = delete;

  NodeEditorID id() const { return reinterpret_cast<NodeEditorID>(const_cast<NodeEditor *>(this)); }
  const std::string &title() const { return title_; }
  // `editor "title"`, for messages.
  std::string describe() const;

  RootNode &root() { return *root_; }
  const RootNode &root() const { return *root_; }
  // Adds an input to the root; `event` (may be null) hears of connections
  // with the root's data.
  Input &addRootInput(ConnectionType type, std::string name, NodeInputEvent *event);

  // ---- The graph ----

  // Adds a node of the module server `server` (see ModuleNode::create()). An
  // empty name becomes "server (n)" with the first free n from 1. Throws
  // when the name is taken (by a node or the root) or the module cannot make
  // the node.
  ModuleNode &addModuleNode(const std::string &server, std::string name = {});
  // Adds a native node of recipe.type with the recipe's settings. Throws for an
  // unknown type, a taken name or a setting the type lacks.
  NativeNode &addNativeNode(const NativeRecipe &recipe, std::string name = {});
  // Removes a node. The inputs it fed hear NIE_INPUTNODEDESTROY, then
  // NIE_DISCONNECT; then the node is destroyed. Throws for an unknown name
  // or the root's.
  void removeNode(std::string_view name);
  // Removes every node but the root, as removeNode() does.
  void clear();

  // A new node like `source` (a node of this editor or another): a native
  // node of its type with its settings, or a module node of its server made
  // anew and given the source's settings through the module's copy
  // callback, as the application duplicates and pastes nodes. No
  // connections. An empty name is chosen as addModuleNode() does. Throws
  // GraphError (the root cannot be copied; the module's copy failed), and
  // then adds nothing.
  Node &addCopyOf(const Node &source, std::string name = {});
  // Gives a node another name. Throws GraphError for an unknown node, the
  // root, or a name taken.
  void renameNode(std::string_view name, std::string newName);

  // The node of that name, the root included; null when none.
  Node *node(std::string_view name) const;
  // Every node but the root, in the order added.
  std::vector<Node *> nodes() const;

  // Connects output `output` of `fromNode` to input `input` of `toNode`
  // (the root by its name), replacing what fed that input (whose owner
  // hears NIE_DISCONNECT first); the input's owner then hears NIE_CONNECT.
  // Throws when a name is unknown, the types do not convert (canConvert()),
  // or the connection would close a cycle (a node feeding itself included).
  void connect(std::string_view fromNode, std::string_view output, std::string_view toNode,
               std::string_view input);
  // Removes the connection into an input; its owner hears NIE_DISCONNECT.
  // Nothing happens when the input is not connected. Throws for unknown names.
  void disconnect(std::string_view toNode, std::string_view input);
  // Every connection, by target: nodes in the order added, the root last,
  // inputs in their order.
  std::vector<Connection> connections() const;

  // Changes a native node's setting (NativeNode::set()). Throws for an
  // unknown node, a node that is not native, or a setting it refuses.
  void set(std::string_view node, std::string_view setting, const TypedValue &value);

  // Replaces this graph with a copy of `source`'s: native nodes with their
  // settings, module nodes made anew and given the source instance through
  // the module's copy callback, the same connections (those into the
  // source's root go into this root's inputs of the same names). On failure
  // this graph is left as it was.
  void copyGraphFrom(const NodeEditor &source);

  // ---- Evaluation, for tests and the renderer ----

  // Evaluates the root input `input` for one sample. Returns the value in the
  // input's type, or an unset value when nothing is connected or no value
  // came. Throws for an unknown input.
  TypedValue evaluateRoot(std::string_view input, LWNodalAccess *access = nullptr) const;
  // Evaluates one output of one node, in the output's type; unset when the
  // node handed over no value. Throws for unknown names.
  TypedValue evaluateOutput(std::string_view node, std::string_view output,
                            LWNodalAccess *access = nullptr) const;

  // ---- Editor state ----

  // The callback the editor calls after every change of the graph made
  // through the host (null: none).
  void setUpdate(NodeEditorUpdate *update, void *userData);
  // Calls the update callback (logged as "update"), as the application does
  // after a user's edit in the editor window.
  void triggerUpdate();

  LWChanGroupID envGroup() const { return envGroup_; }
  void setEnvGroup(LWChanGroupID group) { envGroup_ = group; }

  // Non-zero when the graph is enabled; 1 for a new editor.
  short state() const { return state_; }
  void setState(short state);

  // Opens the editor's window: there is none, so it is logged ("open").
  void open();

  // An editor the host keeps for itself (a clipboard, a lone node's panel),
  // which no scene applies: never taken for the scene's global graph.
  bool hostOwned() const { return hostOwned_; }
  void setHostOwned(bool owned) { hostOwned_ = owned; }

  // ---- Render notifications (main thread) ----

  // Each goes to the root callbacks first, then to every node in the order
  // added, whatever an earlier one returned. init and newTime return the
  // first error text (owned by the editor, valid until the next call), or
  // null.
  LWError init(int mode);
  void cleanup();
  LWError newTime(LWFrame frame, LWTime time);

  // ---- Persistence (docs/node-graphs.md) ----

  // Writes the graph at the current level of `state`: one "Node" block per
  // node in the order added (module nodes' own data through their save
  // callbacks), then one "Link" block per connection. The enabled state is
  // not part of the graph. Returns "" or the first error (a module's save
  // error, blocks it left open); the rest is still written.
  std::string save(const LWSaveState &state) const;
  // Reads the "Node" and "Link" blocks at the current level of `state` until
  // the level ends, making module nodes by server name through the loaded
  // modules, and replaces the graph with what was read. Returns "" or one
  // message naming what could not be read; the graph is then left as it was
  // and the state at the level it was given at.
  std::string load(const LWLoadState &state);

  // ---- Items ----

  // The items every module node uses (its use-items callback), in node
  // order, without repeats.
  std::vector<LWItemID> usedItems() const;
  // Passes renumbered items (pairs old, new, ending with an old id of
  // LWITEM_NULL) to every module node.
  void changeItemIds(const LWItemID *pairs);

  // Keeps `text` as the editor's error and returns it for the C tables (null
  // for ""), valid until the next call.
  LWError keepError(std::string text);

 private:
  friend class GraphDraft;

  std::string freeName(const std::string &type) const;
  void checkNewName(const std::string &name) const;
  Node &requireNode(std::string_view name) const;
  Input &requireInput(std::string_view node, std::string_view input) const;
  Node &adopt(std::unique_ptr<Node> node, const std::string &detail);
  void removeNodes(const std::vector<Node *> &doomed, bool notifySurvivors);
  void replaceNodes(std::vector<std::unique_ptr<Node>> nodes);
  void record(std::string event, std::string detail = {}) const;

  std::string title_;
  std::unique_ptr<RootNode> root_;
  std::vector<std::unique_ptr<Node>> nodes_;
  NodeEditorUpdate *update_ = nullptr;
  void *updateData_ = nullptr;
  LWChanGroupID envGroup_ = nullptr;
  short state_ = 1;
  bool hostOwned_ = false;
  std::string error_;
};

}  // namespace host::nodes

#endif
