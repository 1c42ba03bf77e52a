#ifndef PLEXA_NODE_H
#define PLEXA_NODE_H

// Node inputs and outputs and the host's node function tables.

#include <memory>

#include <lwsdk/node.h>

#include "plexa/global.h"

namespace plexa {

template <>
struct GlobalName<LWNodeFuncs> {
  static constexpr const char *value = LWNODEFUNCS_GLOBAL;
};
template <>
struct GlobalName<LWNodeOutputFuncs> {
  static constexpr const char *value = LWNODEOUTPUTFUNCS_GLOBAL;
};
template <>
struct GlobalName<LWNodeUtilityFuncs> {
  static constexpr const char *value = LWNODEUTILITYFUNCS_GLOBAL;
};

inline constexpr char inFuncs[] = LWNODEINPUTFUNCS_GLOBAL;
inline constexpr char inFuncs2[] = LWNODEINPUTFUNCS2_GLOBAL;

// The input operations the program uses, from whichever table the host
// version calls for.
struct InputOperations {
  NodeInputID (*create)(NodeID, ConnectionType, const char *, NodeInputEvent *) = nullptr;
  void (*destroy)(NodeID, NodeInputID) = nullptr;
  int (*evaluate)(NodeInputID, LWNodalAccess *, void *) = nullptr;
  int (*check)(NodeInputID) = nullptr;
};

// A handle on the node input functions chosen by the host version, and the
// operations read from it.
struct InputTable {
  std::unique_ptr<genericGlobal> handle;
  InputOperations operations;
};
InputTable openInputTable();

// An input's evaluation with the host's function and the input's id read
// out beforehand, for a caller that evaluates the same inputs on every
// sample. One made by LWNodeInput::bound is always callable; a default one
// stands for no input and is not to be called.
class BoundInput {
 public:
  using Evaluate = int (*)(NodeInputID, LWNodalAccess *, void *);
  BoundInput() = default;
  BoundInput(Evaluate evaluate, NodeInputID id) : evaluate_(evaluate), id_(id) {}

  int operator()(LWNodalAccess *access, void *value) const { return evaluate_(id_, access, value); }

 private:
  Evaluate evaluate_ = nullptr;
  NodeInputID id_ = nullptr;
};

// One declared input of a node or of an editor's root.
class LWNodeInput {
 public:
  LWNodeInput(InputTable table, NodeID node, NodeInputID id, bool destroyWithObject)
      : table_(std::move(table)), node_(node), id_(id), destroyWithObject_(destroyWithObject) {}
  ~LWNodeInput();
  LWNodeInput(const LWNodeInput &) = delete;
  LWNodeInput &operator=(const LWNodeInput &) = delete;

  // Asks the host for the connected node's value; an unconnected input
  // leaves `value` as the caller filled it. Safe on render threads.
  int evaluate(LWNodalAccess *access, void *value) const {
    auto evaluate = table_.operations.evaluate;
    return evaluate ? evaluate(id_, access, value) : 0;
  }
  bool isConnected() const {
    auto check = table_.operations.check;
    return check && check(id_) != 0;
  }
  NodeInputID id() const { return id_; }
  // Evaluates as evaluate() does, a host that offers no evaluation included.
  BoundInput bound() const;

 private:
  InputTable table_;
  NodeID node_;
  NodeInputID id_;
  bool destroyWithObject_;
};

// One declared output of a node.
class LWNodeOutput : public GlobalBase<LWNodeOutputFuncs> {
 public:
  LWNodeOutput(NodeID node, ConnectionType type, const char *name);
  ~LWNodeOutput() override;
  LWNodeOutput(const LWNodeOutput &) = delete;
  LWNodeOutput &operator=(const LWNodeOutput &) = delete;

  // Hands the value for the output being evaluated to the host.
  void setValue(NodeValue handle, void *value) const {
    if (auto *funcs = globalPtr()) funcs->setValue(handle, value);
  }
  NodeOutputID id() const { return id_; }

 private:
  NodeID node_;
  NodeOutputID id_ = nullptr;
};

// Makes inputs through the input functions the host version calls for.
class NodeInputHelper {
 public:
  NodeInputHelper() = default;
  NodeInputHelper(const NodeInputHelper &) {}
  NodeInputHelper &operator=(const NodeInputHelper &) { return *this; }
  virtual std::unique_ptr<LWNodeInput> addInput(ConnectionType type, const char *name,
                                                NodeInputEvent *event) = 0;

 protected:
  ~NodeInputHelper() = default;
};

// A node's side of the host's node services: its id, its inputs and outputs.
class LWNode : public GlobalBase<LWNodeFuncs>, public NodeInputHelper {
 public:
  explicit LWNode(NodeID id) : id_(id) {}
  // The node id is the host's: an assignment keeps the target's.
  LWNode &operator=(const LWNode &) { return *this; }

  NodeID nodeId() const { return id_; }
  std::unique_ptr<LWNodeInput> addInput(ConnectionType type, const char *name,
                                        NodeInputEvent *event) override;

  std::unique_ptr<LWNodeInput> colourInput(const char *name) { return typedInput(NOT_COLOR, name); }
  std::unique_ptr<LWNodeInput> scalarInput(const char *name) {
    return typedInput(NOT_SCALAR, name);
  }
  std::unique_ptr<LWNodeInput> vectorInput(const char *name) {
    return typedInput(NOT_VECTOR, name);
  }
  std::unique_ptr<LWNodeInput> integerInput(const char *name) {
    return typedInput(NOT_INTEGER, name);
  }
  std::unique_ptr<LWNodeInput> materialInput(const char *name) {
    return typedInput(NOT_MATERIAL, name);
  }
  std::unique_ptr<LWNodeOutput> colourOutput(const char *name) { return output(NOT_COLOR, name); }
  std::unique_ptr<LWNodeOutput> scalarOutput(const char *name) { return output(NOT_SCALAR, name); }
  std::unique_ptr<LWNodeOutput> vectorOutput(const char *name) { return output(NOT_VECTOR, name); }
  std::unique_ptr<LWNodeOutput> integerOutput(const char *name) {
    return output(NOT_INTEGER, name);
  }
  std::unique_ptr<LWNodeOutput> materialOutput(const char *name) {
    return output(NOT_MATERIAL, name);
  }

  void setNodeColour(int red, int green, int blue) const;
  void updatePreview() const;
  LWChanGroupID channelGroup() const;

  // The input-event function every node input is made with: forwards to the
  // node's InputEvent. The host hands back the node instance, which for every
  // node class is its NodeHandler part.
  static int inputEvent(void *instance, NodeInputID input, LWNodalEvent event);

 private:
  std::unique_ptr<LWNodeInput> typedInput(ConnectionType type, const char *name) {
    return addInput(type, name, &inputEvent);
  }
  std::unique_ptr<LWNodeOutput> output(ConnectionType type, const char *name) {
    return std::make_unique<LWNodeOutput>(id_, type, name);
  }
  NodeID id_;
};

// Held by nodes that count on the host's node utilities.
class LWNodeUtility : public GlobalBase<LWNodeUtilityFuncs> {};

}  // namespace plexa

#endif
