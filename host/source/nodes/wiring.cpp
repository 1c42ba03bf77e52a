/*
 * Checks whether an output may feed an input, and formats sockets and connections as text by node
 * and socket names. connectionProblem tries three checks in order: type conversion, then
 * self-feeding, then reachability through dependsOn. It returns the message of the first check
 * that fails, or an empty string.
 */
#include "wiring.h"

#include <unordered_set>

#include "host/nodes/node.h"
#include "host/nodes/value.h"

namespace host::nodes {
namespace {

// Whether `node` takes, directly or through other nodes, a value from
// `upstream`. Visits each node once, so wide diamonds stay cheap.
bool dependsOn(const Node &node, const Node &upstream) {
  std::vector<const Node *> pending{&node};
  std::unordered_set<const Node *> seen{&node};
  while (!pending.empty()) {
    const Node *current = pending.back();
    pending.pop_back();
    for (const auto &input : current->inputs()) {
      if (!input->source()) continue;
      const Node *feeder = &input->source()->node();
      if (feeder == &upstream) return true;
      // insert reports whether the node is new, so a node reached along two paths is queued only
      // once.
      if (seen.insert(feeder).second) pending.push_back(feeder);
    }
  }
  return false;
}

}  // namespace

std::string connectionProblem(const Output &from, const Input &to) {
  if (!canConvert(from.type(), to.type())) return "the types do not convert";
  if (&from.node() == &to.node()) return "a node cannot feed itself";
  // If the output's node already takes a value from the input's node, adding this edge would loop
  // back on itself.
  if (dependsOn(from.node(), to.node())) return "it would close a cycle";
  return "";
}

std::string describeSocket(const Output &output) {
  return output.node().name() + "." + output.name() + " (" + typeName(output.type()) + ")";
}

std::string describeSocket(const Input &input) {
  return input.node().name() + "." + input.name() + " (" + typeName(input.type()) + ")";
}

Connection connectionInto(const Input &input) {
  const Output &source = *input.source();
  return {source.node().name(), source.name(), input.node().name(), input.name()};
}

}  // namespace host::nodes
