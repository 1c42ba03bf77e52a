#include "evaluation_scope.h"

#include "host/nodes/editor.h"
#include "host/nodes/node.h"
#include "host/nodes/node_system.h"

namespace host::nodes {
namespace {

thread_local int depth = 0;

// Off the per-sample path: only a faulty graph or module gets here.
void refuse(const Node &node) {
  NodeSystem::instance().fault(node.editor().describe() + ": evaluation of " + node.name() +
                               " refused: more than " + std::to_string(kMaxEvaluationDepth) +
                               " nested evaluations");
}

}  // namespace

EvaluationScope::EvaluationScope(const Node &node) {
  if (depth >= kMaxEvaluationDepth) {
    refuse(node);
  } else {
    ++depth;
    entered_ = true;
  }
}

EvaluationScope::~EvaluationScope() {
  if (entered_) --depth;
}

}  // namespace host::nodes
