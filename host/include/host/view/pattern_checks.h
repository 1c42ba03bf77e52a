// The "Pattern Check" lines of a graph's module nodes, read from the
// nodes' own panels as a user would read them in the application.
#ifndef HOST_VIEW_PATTERN_CHECKS_H
#define HOST_VIEW_PATTERN_CHECKS_H

#include <map>
#include <string>

#include "host/nodes/editor.h"

namespace host::view {

// Node name -> the text the node's panel shows on its "Pattern Check"
// line, for every module node whose line is not empty. A node without such
// a line, or whose module gives it no panel, has none. Opens each module
// node's panel through its "NodeInterface" server, as the application does
// when the user opens the node; the panels stay with their nodes. Main
// thread, while no render runs.
std::map<std::string, std::string> patternChecks(const nodes::NodeEditor &editor);

}  // namespace host::view

#endif
