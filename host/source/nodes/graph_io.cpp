/*
 * Writes an editor's graph as Node blocks followed by Link blocks, and reads it back through a
 * GraphDraft so that a failed load leaves the editor's graph as it was. When saving, each Node
 * holds its name and either a Native type with Set values or a Server name with a Data block that
 * the module fills. Writing carries on after a module error, and the first error is returned. When
 * loading, GraphReader builds every node in the draft first and only records the links. It makes
 * them once all nodes exist, then commits. Any GraphError is reported to the load state and
 * returned as text.
 */
#include "graph_io.h"

#include <vector>

#include "graph_draft.h"
#include "host/blocks/load_state.h"
#include "host/nodes/editor.h"
#include "host/nodes/graph_error.h"
#include "state_io.h"

namespace host::nodes {
namespace {

constexpr LWID kNode = LWID_('N', 'O', 'D', 'E');
constexpr LWID kServer = LWID_('S', 'E', 'R', 'V');
constexpr LWID kNative = LWID_('N', 'A', 'T', 'V');
constexpr LWID kData = LWID_('D', 'A', 'T', 'A');
constexpr LWID kSet = LWID_('S', 'E', 'T', 'V');
constexpr LWID kLink = LWID_('L', 'I', 'N', 'K');

// Each table pairs a block ID with its token and ends with a {0, nullptr} entry.
const LWBlockIdent kGraphBlocks[] = {{kNode, "Node"}, {kLink, "Link"}, {0, nullptr}};
const LWBlockIdent kNodeBlocks[] = {
    {kServer, "Server"}, {kNative, "Native"}, {kData, "Data"}, {kSet, "Set"}, {0, nullptr}};

// ---- Writing ----

void writeLeaf(StateWriter &out, LWID id, const char *token, const std::string &text) {
  out.begin(id, token, true);
  out.text(text);
  out.end();
}

// Whole numbers that u32 holds are written as such, so that a person reads
// "5" rather than "5.0"; others as f64.
void writeComponent(StateWriter &out, const TypedValue &value, int index) {
  double component = value.component(index);
  // Only non-negative integer components go as whole numbers: 5 is written as 5, while -3 falls
  // through to real because u32 cannot hold it.
  if (value.type() == NOT_INTEGER && component >= 0) {
    out.whole(static_cast<uint32_t>(component));
  } else {
    out.real(component);
  }
}

void writeNative(StateWriter &out, const NativeNode &node) {
  writeLeaf(out, kNative, "Native", node.typeName());
  for (const NativeSetting &setting : node.settings()) {
    out.begin(kSet, "Set", true);
    out.text(setting.name);
    // The component count comes from the setting's type: three numbers for a colour, one for a
    // scalar. readSetting() expects exactly that many.
    for (int i = 0; i < setting.value.componentCount(); ++i) writeComponent(out, setting.value, i);
    out.end();
  }
}

// The module writes inside a block of its own; blocks it leaves open are
// closed for it, so that its faults stay inside its node.
std::string writeModule(StateWriter &out, const LWSaveState &state, const ModuleNode &node) {
  writeLeaf(out, kServer, "Server", node.typeName());
  out.begin(kData, "Data", false);
  // level is the depth inside Data. closeTo(level - 1) then closes Data along with anything the
  // module left open.
  const int level = out.depth();
  std::string error = node.save(state);
  // A changed level is reported only when the module's save returned no error of its own.
  if (error.empty() && out.depth() != level) {
    error = "its save left the block level changed";
  }
  out.closeTo(level - 1);
  return error.empty() ? "" : "node \"" + node.name() + "\" (" + node.typeName() + "): " + error;
}

std::string writeNode(StateWriter &out, const LWSaveState &state, const Node &node) {
  // level is taken before Node opens, so closeTo(level) closes Node and everything still open
  // inside it.
  const int level = out.depth();
  out.begin(kNode, "Node", false);
  out.text(node.name());
  std::string error;
  if (node.kind() == Node::Kind::Native) {
    writeNative(out, static_cast<const NativeNode &>(node));
  } else {
    error = writeModule(out, state, static_cast<const ModuleNode &>(node));
  }
  out.closeTo(level);
  return error;
}

void writeLink(StateWriter &out, const Connection &link) {
  out.begin(kLink, "Link", true);
  out.text(link.fromNode);
  out.text(link.fromOutput);
  out.text(link.toNode);
  out.text(link.toInput);
  out.end();
}

// ---- Reading ----

class GraphReader {
 public:
  GraphReader(NodeEditor &editor, const LWLoadState &state)
      : editor_(editor), state_(state), in_(state), draft_(editor) {}

  void read() {
    while (LWID id = in_.find(kGraphBlocks)) {
      // The place is taken on entering each block, so an error names the block that caused it.
      place_ = blocks::placeOf(state_);
      if (id == kNode) {
        placed([&] { readNode(); });
      } else {
        // Links are only recorded here, because a Link may name a node whose block comes later.
        placed([&] { links_.push_back({readLink(), place_}); });
      }
      in_.end();
    }
    // Every node now exists. Each link gets back its recorded place, so its error names its own
    // Link block.
    for (const auto &placedLink : links_) {
      place_ = placedLink.second;
      placed([&] { draft_.link(placedLink.first); });
    }
    // commit() runs only if nothing threw. The detail reads, for example, "3 nodes, 2 links".
    draft_.commit("load",
                  std::to_string(nodes_) + " nodes, " + std::to_string(links_.size()) + " links");
  }

 private:
  // Runs `step`, naming the place of the block being read in its error.
  template <class Step>
  void placed(const Step &step) {
    try {
      step();
    } catch (const GraphError &error) {
      // With no place, the error passes on unchanged.
      if (place_.empty()) throw;
      throw GraphError(place_ + ": " + error.what());
    }
  }

  [[noreturn]] void fail(const std::string &what) const {
    throw GraphError(editor_.describe() + ": " + what);
  }

  // A string that is too long or holds a zero byte is no name either.
  std::string requireText(const char *what) {
    std::optional<std::string> text = in_.text();
    if (!text) fail(std::string("expected ") + what);
    return *text;
  }

  void readNode() {
    const std::string name = requireText("a node name (a string) after Node");
    Node *node = nullptr;
    // Inner blocks may come in any order, but Data must follow a Server and Set must follow a
    // Native. Only one Server or Native is allowed.
    while (LWID id = in_.find(kNodeBlocks)) {
      place_ = blocks::placeOf(state_);
      const std::string where = "node \"" + name + "\": ";
      if (id == kServer || id == kNative) {
        if (node) fail(where + "it has a second Server or Native");
        node = makeNode(id, name, requireText("a name after Server or Native"));
      } else if (id == kData) {
        if (!node || node->kind() != Node::Kind::Module) fail(where + "Data without a Server");
        readData(static_cast<ModuleNode &>(*node));
      } else {
        if (!node || node->kind() != Node::Kind::Native) fail(where + "Set without a Native");
        readSetting(static_cast<NativeNode &>(*node));
      }
      in_.end();
    }
    if (!node) fail("node \"" + name + "\" has neither Server nor Native");
    ++nodes_;
  }

  Node *makeNode(LWID id, const std::string &name, const std::string &type) {
    if (id == kServer) return &draft_.addModuleNode(type, name);
    return &draft_.addNativeNode(type, name);
  }

  void readData(ModuleNode &node) {
    // The depth is recorded so that closeTo(level) afterwards closes whatever the module's load
    // left open. The next find() then starts at this node's level.
    const int level = in_.depth();
    // While the module loads, the label names this node for the load state.
    blocks::ReaderLabel label(state_, "the " + node.typeName() + " node \"" + node.name() +
                                          "\" in " + editor_.describe());
    std::string error = node.load(state_);
    in_.closeTo(level);
    if (!error.empty()) fail("node \"" + node.name() + "\" (" + node.typeName() + "): " + error);
  }

  void readSetting(NativeNode &node) {
    const std::string name = requireText("a setting name after Set");
    const TypedValue *current = node.setting(name);
    if (!current) fail(node.name() + " (" + node.typeName() + ") has no setting \"" + name + "\"");
    // The copy fixes the count and type of the numbers: a colour setting needs exactly three.
    TypedValue value = *current;
    for (int i = 0; i < value.componentCount(); ++i) {
      std::optional<double> component = in_.number();
      if (!component) {
        fail("Set " + node.name() + "." + name + " needs " +
             std::to_string(value.componentCount()) + " numbers");
      }
      value.setComponent(i, *component);
    }
    // One more number after the expected count is refused.
    if (in_.number()) {
      fail("Set " + node.name() + "." + name + " needs " + std::to_string(value.componentCount()) +
           " number" + (value.componentCount() == 1 ? "" : "s") + ", found more");
    }
    node.set(name, value);
  }

  Connection readLink() {
    const char *what = "four names after Link: from node, output, to node, input";
    Connection link;
    link.fromNode = requireText(what);
    link.fromOutput = requireText(what);
    link.toNode = requireText(what);
    link.toInput = requireText(what);
    return link;
  }

  NodeEditor &editor_;
  const LWLoadState &state_;
  StateReader in_;
  GraphDraft draft_;
  // Kept until every Node block has been read.
  std::vector<std::pair<Connection, std::string>> links_;  // with their places
  std::string place_;  // of the block being read, "" for records of others
  // Counts only completed Node blocks, for the commit detail.
  int nodes_ = 0;
};

}  // namespace

std::string saveGraph(const NodeEditor &editor, const LWSaveState &state) {
  StateWriter out(state);
  std::string first;
  // Every node is written even after one fails. Because first is replaced only while empty, the
  // earliest error is the one returned.
  for (const Node *node : editor.nodes()) {
    std::string error = writeNode(out, state, *node);
    if (first.empty()) first = error;
  }
  for (const Connection &link : editor.connections()) writeLink(out, link);
  return first;
}

std::string loadGraph(NodeEditor &editor, const LWLoadState &state) {
  StateReader in(state);
  // The depth before reading, so that a failure can leave every block the reader was inside.
  const int level = in.depth();
  blocks::ReaderLabel label(state, "the graph of " + editor.describe());
  try {
    // When read() throws, the reader and its draft are destroyed during unwinding before the catch
    // runs. The uncommitted nodes go and the editor's graph is untouched.
    GraphReader(editor, state).read();
    return "";
  } catch (const GraphError &error) {
    // Kept by the load state too: a module handing over its graph may not
    // pass the error on. Before the blocks are left, which would keep a
    // type mismatch that this error explains as a problem of its own.
    blocks::reportProblem(state, error.what());
    in.closeTo(level);
    return error.what();
  }
}

}  // namespace host::nodes
