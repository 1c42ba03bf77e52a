// A node of a graph: its name, its inputs and outputs, and how it is
// evaluated and told about renders. Module nodes, native nodes and an
// editor's root are its kinds.
#ifndef HOST_NODES_NODE_H
#define HOST_NODES_NODE_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lwsdk/node.h>

#include "host/nodes/sockets.h"

namespace host::nodes {

class NodeEditor;

// A node's colour in the editor, as a module set it through "NodeFuncs".
struct NodeColour {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const NodeColour &a, const NodeColour &b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
  }
};

// The graph owns its nodes; a node owns its inputs and outputs. The NodeID a
// module holds is the node's address.
class Node {
 public:
  enum class Kind { Root, Native, Module };

  virtual ~Node();
  Node(const Node &) = delete;
  Node &operator=(const Node &) = delete;

  NodeID id() const { return reinterpret_cast<NodeID>(const_cast<Node *>(this)); }
  NodeEditor &editor() const { return *editor_; }
  // Unique within the editor, the root's name included.
  const std::string &name() const { return name_; }

  virtual Kind kind() const = 0;
  // What made the node: the module server's name, the native kind, "Root".
  virtual const std::string &typeName() const = 0;

  // In the order declared.
  const std::vector<std::unique_ptr<Input>> &inputs() const { return inputs_; }
  const std::vector<std::unique_ptr<Output>> &outputs() const { return outputs_; }
  // The first input or output of that name; null when none.
  Input *input(std::string_view name) const;
  Output *output(std::string_view name) const;

  // Declares an input or output (a module does so through the node tables).
  Input &addInput(ConnectionType type, std::string name, NodeInputEvent *event);
  Output &addOutput(ConnectionType type, std::string name);
  // Removes a declared input, dropping its connection without telling the
  // node (it asked). Returns false when `input` is not this node's.
  bool removeInput(const Input &input);
  // Removes a declared output; every input it fed is disconnected and its
  // node told (NIE_DISCONNECT). Returns false when `output` is not this node's.
  bool removeOutput(const Output &output);

  // What input event functions receive as user data: a module node's
  // instance, the root's data, null for native nodes.
  virtual void *eventData() const { return nullptr; }

  // Evaluates request.output() for one sample and hands the result to
  // request.set(). Runs on render threads, many at once: reads settings,
  // writes only the request and locals.
  virtual void evaluate(LWNodalAccess *access, ValueRequest &request) const = 0;

  // Render notifications on the main thread. Return an error text or null.
  virtual LWError init(int mode) { return nullptr; }
  virtual void cleanup() {}
  virtual LWError newTime(LWFrame frame, LWTime time) { return nullptr; }

  // What the module set through "NodeFuncs".
  std::optional<NodeColour> colour() const { return colour_; }
  void setColour(NodeColour colour) { colour_ = colour; }
  int previewUpdates() const { return previewUpdates_; }
  void countPreviewUpdate() { ++previewUpdates_; }
  int previewType() const { return previewType_; }
  void setPreviewType(int type) { previewType_ = type; }

 protected:
  Node(NodeEditor &editor, std::string name);

 private:
  friend class NodeEditor;  // renames
  NodeEditor *editor_;
  std::string name_;
  std::vector<std::unique_ptr<Input>> inputs_;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::optional<NodeColour> colour_;
  int previewUpdates_ = 0;
  int previewType_ = 0;
};

}  // namespace host::nodes

#endif
