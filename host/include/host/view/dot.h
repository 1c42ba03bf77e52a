// A graph picture in Graphviz's DOT language.
#ifndef HOST_VIEW_DOT_H
#define HOST_VIEW_DOT_H

#include <string>

#include "host/view/graph_view.h"

namespace host::view {

// Left to right: each node a box (an HTML-like table) with its name, its
// kind, its linked inputs on the left and outputs on the right, its notes
// and its warning; each link an edge from the output's port to the input's
// port. Every name from the scene is escaped, so it reads as text whatever
// it holds. Node i (in the view's order) gets the DOT name and SVG id
// "node-i", link j the id "link-j". Deterministic: the same view gives the
// same text.
std::string toDot(const GraphView &graph);

}  // namespace host::view

#endif
