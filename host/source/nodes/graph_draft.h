// A graph built off to the side of an editor (by a load or a copy) that
// replaces the editor's graph only once all of it could be made, so that a
// failure leaves the editor's graph as it was.
#ifndef HOST_SOURCE_NODES_GRAPH_DRAFT_H
#define HOST_SOURCE_NODES_GRAPH_DRAFT_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/nodes/editor.h"

namespace host::nodes {

// Nodes of a draft belong to the editor (they have its channel group, and a
// module may call the node tables on them) but are not in its graph: they
// are never evaluated or notified until commit().
class GraphDraft {
 public:
  explicit GraphDraft(NodeEditor &editor) : editor_(editor) {}
  // Destroys the nodes that were not committed, without input events.
  ~GraphDraft();
  GraphDraft(const GraphDraft &) = delete;
  GraphDraft &operator=(const GraphDraft &) = delete;

  // As NodeEditor::addModuleNode() and addNativeNode(), with the name
  // required. Throw GraphError.
  ModuleNode &addModuleNode(const std::string &server, const std::string &name);
  NativeNode &addNativeNode(const std::string &type, const std::string &name);
  // A node of the draft; null when none.
  Node *node(std::string_view name) const;

  // A connection to make. Between draft nodes it is checked and made at once
  // (no events yet); into the editor's root (by the root's name) it is
  // checked at once and made at commit(). Throws GraphError for unknown
  // names, refused connections and a second connection into one input.
  void link(const Connection &connection);

  // Replaces the editor's graph with the draft's: the old nodes go as
  // NodeEditor::clear() removes them, the draft's nodes come in, every input
  // with a connection hears NIE_CONNECT in link order, the editor logs
  // `event` and calls its update callback.
  void commit(const std::string &event, const std::string &detail);

 private:
  void checkName(const std::string &name) const;
  Input &targetOf(const Connection &connection) const;

  NodeEditor &editor_;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<std::pair<Output *, Input *>> links_;
};

}  // namespace host::nodes

#endif
