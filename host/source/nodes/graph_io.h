// The graph in the host's block format (docs/node-graphs.md).
#ifndef HOST_SOURCE_NODES_GRAPH_IO_H
#define HOST_SOURCE_NODES_GRAPH_IO_H

#include <string>

#include <lwsdk/io.h>

namespace host::nodes {

class NodeEditor;

// See NodeEditor::save() and NodeEditor::load().
std::string saveGraph(const NodeEditor &editor, const LWSaveState &state);
std::string loadGraph(NodeEditor &editor, const LWLoadState &state);

}  // namespace host::nodes

#endif
