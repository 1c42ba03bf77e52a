/*
 * Builds a graph beside an editor's own and hands it over in one step in commit(). Adding a node
 * checks its name against the draft and the root. link() checks both ends and whether the input is
 * free, joins two draft nodes at once, and leaves a link into the root until commit(). Every
 * accepted link is kept in links_, so that commit() can make the root's links and then send
 * NIE_CONNECT in the order of the calls. The destructor unlinks the inputs of the nodes that were
 * never committed before they are destroyed.
 */
#include "graph_draft.h"

#include "host/nodes/graph_error.h"
#include "host/suggest.h"
#include "wiring.h"

namespace host::nodes {
namespace {

// " (it has inputs A, B)" or " (it has no inputs)".
template <class Sockets>
std::string socketsOf(const Sockets &sockets, const char *kind) {
  // Each name is quoted. With one name the kind stays singular ("input"); with more it takes an
  // "s".
  std::vector<std::string> names;
  for (const auto &socket : sockets) names.push_back("\"" + socket->name() + "\"");
  if (names.empty()) return std::string(" (it has no ") + kind + "s)";
  return std::string(" (it has ") + kind + (names.size() == 1 ? " " : "s ") + joinNames(names) +
         ")";
}

}  // namespace

GraphDraft::~GraphDraft() {
  // All inputs are unlinked before any node goes, so no node is destroyed while a link into it
  // remains. After commit() nodes_ is empty and this loop does nothing.
  for (const auto &node : nodes_) {
    for (const auto &input : node->inputs()) unlink(*input);
  }
  while (!nodes_.empty()) nodes_.pop_back();
}

ModuleNode &GraphDraft::addModuleNode(const std::string &server, const std::string &name) {
  // The name is checked before the node is made, so a clash throws before the module is activated
  // or asked for an instance.
  checkName(name);
  // create() throws GraphError when no module offers the server or its activation or instance
  // fails; nothing is added then.
  nodes_.push_back(ModuleNode::create(editor_, name, server));
  return static_cast<ModuleNode &>(*nodes_.back());
}

NativeNode &GraphDraft::addNativeNode(const std::string &type, const std::string &name) {
  checkName(name);
  const NativeType *native = findNativeType(type);
  // Suggests near names through didYouMean() from every registered native type name.
  if (!native) {
    throw GraphError(editor_.describe() + ": no native node type \"" + type + "\"" +
                     didYouMean(type, nativeTypeNames()));
  }
  nodes_.push_back(std::make_unique<NativeNode>(editor_, name, *native));
  return static_cast<NativeNode &>(*nodes_.back());
}

// Searches the draft's nodes only, not the root; targetOf() resolves the root's name on its own.
Node *GraphDraft::node(std::string_view name) const {
  for (const auto &node : nodes_) {
    if (node->name() == name) return node.get();
  }
  return nullptr;
}

void GraphDraft::checkName(const std::string &name) const {
  if (name.empty()) throw GraphError(editor_.describe() + ": a node needs a name");
  // The root's name is refused because targetOf() tries the root first, so a draft node with that
  // name could never receive a link.
  if (name == editor_.root().name() || node(name)) {
    throw GraphError(editor_.describe() + ": two nodes are named \"" + name +
                     "\" (the root's name counts)");
  }
}

Input &GraphDraft::targetOf(const Connection &connection) const {
  Node *target =
      connection.toNode == editor_.root().name() ? &editor_.root() : node(connection.toNode);
  if (!target) {
    throw GraphError(editor_.describe() + ": a link goes into the unknown node \"" +
                     connection.toNode + "\"");
  }
  Input *input = target->input(connection.toInput);
  if (!input) {
    throw GraphError(editor_.describe() + ": " + connection.toNode + " has no input \"" +
                     connection.toInput + "\"" + socketsOf(target->inputs(), "input"));
  }
  return *input;
}

void GraphDraft::link(const Connection &connection) {
  Node *source = node(connection.fromNode);
  if (!source) {
    throw GraphError(editor_.describe() + ": a link comes from the unknown node \"" +
                     connection.fromNode + "\"");
  }
  Output *output = source->output(connection.fromOutput);
  if (!output) {
    throw GraphError(editor_.describe() + ": " + connection.fromNode + " has no output \"" +
                     connection.fromOutput + "\"" + socketsOf(source->outputs(), "output"));
  }
  Input &input = targetOf(connection);
  // The scan covers every kept link, including links into the root that are not made yet, so a
  // second link into any input is refused.
  bool taken = false;
  for (const auto &[from, to] : links_) taken = taken || to == &input;
  // The taken check comes first, so its message wins over whatever connectionProblem() would
  // report.
  std::string problem = taken ? "the input has a link already" : connectionProblem(*output, input);
  if (!problem.empty()) {
    throw GraphError(editor_.describe() + ": cannot link " + describeSocket(*output) + " to " +
                     describeSocket(input) + ": " + problem);
  }
  // The root's inputs are the editor's: they change only at commit.
  if (&input.node() != &editor_.root()) nodes::link(*output, input);
  // Links into the root are kept too, so that commit() can make them.
  links_.emplace_back(output, &input);
}

void GraphDraft::commit(const std::string &event, const std::string &detail) {
  // nodes_ is left moved-from, so clear() puts it in a known empty state and the destructor then
  // finds nothing to unlink.
  editor_.replaceNodes(std::move(nodes_));
  nodes_.clear();
  for (const auto &[from, to] : links_) {
    // Draft links already have their source, so only the links into the root are made here.
    if (to->source() != from) nodes::link(*from, *to);
  }
  // The events run after every link exists, so each handler sees the whole new graph.
  for (const auto &[from, to] : links_) to->notify(NIE_CONNECT);
  editor_.record(event, detail);
  editor_.triggerUpdate();
}

}  // namespace host::nodes
