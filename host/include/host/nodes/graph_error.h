// The failure of a graph operation asked for through the host's C++ API.
#ifndef HOST_NODES_GRAPH_ERROR_H
#define HOST_NODES_GRAPH_ERROR_H

#include <stdexcept>
#include <string>

namespace host::nodes {

// Says what could not be done and why, naming the editor, nodes and sockets
// involved, e.g. "editor \"Surface graph\": cannot connect Five.Out (integer)
// to Mix.Material (material): the types do not convert". The graph is left
// as it was before the operation.
class GraphError : public std::runtime_error {
 public:
  explicit GraphError(const std::string &what) : std::runtime_error(what) {}
};

}  // namespace host::nodes

#endif
