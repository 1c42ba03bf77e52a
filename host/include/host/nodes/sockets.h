// A node's inputs and outputs, the connections between them, and the record
// behind a NodeValue handle. The handles a module holds (NodeInputID,
// NodeOutputID, NodeValue) are the addresses of these objects, so the
// per-sample calls reach them without a lookup.
#ifndef HOST_NODES_SOCKETS_H
#define HOST_NODES_SOCKETS_H

#include <string>
#include <vector>

#include <lwsdk/node.h>

namespace host::nodes {

class Node;
class Output;

// How many node evaluations may nest on one thread. A graph deeper than this
// is not one a user builds; the limit keeps a runaway recursion off the end
// of the thread's stack.
inline constexpr int kMaxEvaluationDepth = 256;

// What a NodeValue handle stands for while a node evaluates one output for
// one sample: the output asked for and the caller's buffer, in the output's
// layout. Lives on the evaluating thread's stack.
class ValueRequest {
 public:
  ValueRequest(const Output &output, void *buffer) : output_(&output), buffer_(buffer) {}

  NodeValue handle() { return reinterpret_cast<NodeValue>(this); }
  static ValueRequest *from(NodeValue value) { return reinterpret_cast<ValueRequest *>(value); }

  const Output &output() const { return *output_; }
  // Copies a value in the output's layout into the caller's buffer. A null
  // `value` is ignored. The last call wins.
  void set(const void *value);
  // Whether the node handed over a value.
  bool written() const { return written_; }

 private:
  const Output *output_;
  void *buffer_;
  bool written_ = false;
};

// One input of a node (or of an editor's root). Connected to at most one
// output. Created and destroyed on the main thread; read by render threads.
class Input {
 public:
  // `event` (may be null) hears of connections made and removed.
  Input(Node &node, ConnectionType type, std::string name, NodeInputEvent *event);
  ~Input();
  Input(const Input &) = delete;
  Input &operator=(const Input &) = delete;

  NodeInputID id() const { return reinterpret_cast<NodeInputID>(const_cast<Input *>(this)); }
  // The input behind a handle, unchecked (see NodeSystem::findInput()).
  static Input *from(NodeInputID id) { return reinterpret_cast<Input *>(id); }

  Node &node() const { return *node_; }
  ConnectionType type() const { return type_; }
  const std::string &name() const { return name_; }
  NodeInputEvent *event() const { return event_; }

  // The output feeding this input; null when unconnected.
  const Output *source() const { return source_; }
  bool isConnected() const { return source_ != nullptr; }

  // Evaluates the connected output for one sample and writes its value,
  // converted to this input's type, into `value`. Returns 1 when it wrote;
  // 0, leaving `value` as the caller filled it, when nothing is connected,
  // when the connected node handed over no value, or when the evaluation was
  // refused (nesting beyond kMaxEvaluationDepth, kept as a fault in
  // NodeSystem). Thread-safe; takes no lock and allocates nothing.
  int evaluate(LWNodalAccess *access, void *value) const;

  // Tells the owning node about `event` through the input's event function,
  // with the node's event data (a module node's instance). Nothing when the
  // input has no event function.
  void notify(LWNodalEvent event) const;

 private:
  friend class Output;  // an output going leaves its inputs unconnected
  friend void link(Output &from, Input &to);
  friend void unlink(Input &to);

  Node *node_;
  ConnectionType type_;
  std::string name_;
  NodeInputEvent *event_;
  Output *source_ = nullptr;
};

// One output of a node. Feeds any number of inputs.
class Output {
 public:
  Output(Node &node, ConnectionType type, std::string name);
  ~Output();
  Output(const Output &) = delete;
  Output &operator=(const Output &) = delete;

  NodeOutputID id() const { return reinterpret_cast<NodeOutputID>(const_cast<Output *>(this)); }
  // The output behind a handle, unchecked (see NodeSystem::findOutput()).
  static Output *from(NodeOutputID id) { return reinterpret_cast<Output *>(id); }

  Node &node() const { return *node_; }
  ConnectionType type() const { return type_; }
  const std::string &name() const { return name_; }
  // The inputs this output feeds, in the order connected.
  const std::vector<Input *> &targets() const { return targets_; }

  // Has the node evaluate this output for one sample and writes the value,
  // converted to `want`, into `value`; returns 1 when written, 0 otherwise
  // (as Input::evaluate()). `want` must be canConvert() from type(). An
  // output with more than one reader is evaluated once per plug-in call
  // where that cannot change its value (SampleValues).
  int evaluate(LWNodalAccess *access, ConnectionType want, void *value) const;

 private:
  friend class SampleValues;
  friend void link(Output &from, Input &to);
  friend void unlink(Input &to);

  // evaluate(), always asking the node.
  int compute(LWNodalAccess *access, ConnectionType want, void *value) const;

  Node *node_;
  ConnectionType type_;
  std::string name_;
  std::vector<Input *> targets_;
};

// Connects `from` to `to`, replacing what fed `to` before. No checks and no
// events: the editor decides whether a connection is allowed and who hears.
void link(Output &from, Input &to);
// Removes the connection into `to`, if any. No events.
void unlink(Input &to);

}  // namespace host::nodes

#endif
