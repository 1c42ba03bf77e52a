// The per-thread count of nested node evaluations, which stops runaway
// recursion before the thread's stack ends.
#ifndef HOST_SOURCE_NODES_EVALUATION_SCOPE_H
#define HOST_SOURCE_NODES_EVALUATION_SCOPE_H

namespace host::nodes {

class Node;

// Enters one more level of evaluation on the calling thread for the scope's
// life. Refused (entered() false, a fault kept in NodeSystem) when the
// nesting would pass kMaxEvaluationDepth. Graphs hold no cycles (connections
// and loads refuse them), so only a graph deeper than the limit, or a module
// evaluating in a loop of its own making, is refused. No lock, no allocation.
class EvaluationScope {
 public:
  explicit EvaluationScope(const Node &node);
  ~EvaluationScope();
  EvaluationScope(const EvaluationScope &) = delete;
  EvaluationScope &operator=(const EvaluationScope &) = delete;

  bool entered() const { return entered_; }

 private:
  bool entered_ = false;
};

}  // namespace host::nodes

#endif
