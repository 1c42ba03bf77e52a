// The names an artist knows a node by: the node menu's, never a server's
// or the host's own type names.
#ifndef HOST_VIEW_NODE_NAMES_H
#define HOST_VIEW_NODE_NAMES_H

#include <string>

namespace host::view {

// The node menu's name of a node kind, by what made it: a module server
// ("veskFilter" -> "Filter"), a native type ("ColourConstant" -> "Color
// Constant") or the root. The master ("veskTessaline") is "Tessaline
// master". A kind the table does not know keeps its own name.
std::string menuName(const std::string &kind);

}  // namespace host::view

#endif
