// What a picture of one node graph shows: its nodes with the inputs and
// outputs that are linked, the links, and beside each node what it does
// at a frame, in words taken from the explain report.
#ifndef HOST_VIEW_GRAPH_VIEW_H
#define HOST_VIEW_GRAPH_VIEW_H

#include <map>
#include <string>
#include <vector>

#include "host/explain/report.h"
#include "host/nodes/editor.h"

namespace host::view {

struct NodeView {
  std::string name;
  std::string kind;  // as the node menu names it: "Filter", "Mixer"; "Destination" for the root
  bool root = false;
  std::vector<std::string> inputs, outputs;  // only those that are linked, in declared order
  // The type of each of `inputs` and `outputs`: "colour", "scalar", ...
  std::vector<std::string> inputTypes, outputTypes;
  std::vector<std::string> settings;  // what it is set to: "Surface Name \"glass_*\""
  std::vector<std::string> notes;     // what the node does: "6 of 30 surfaces"
  std::string warning;                // the node's Pattern Check line; "" for none
  bool faint = false;                 // reaches no connected root input
};

struct LinkView {
  std::string fromNode, fromOutput, toNode, toInput;
};

struct GraphView {
  std::string title;            // the editor's title
  std::string caption;          // above the drawing: the title, and the frame the notes speak of
  std::vector<NodeView> nodes;  // in the order added, the root last
  std::vector<LinkView> links;  // by target, as the editor lists its connections
};

// The graph of `editor`. With `report`, which must be the explain report of
// that very graph (the global one), each selection, light group and comment
// node gets its notes; without, none do (the explain engine speaks of the
// global graph only). `warnings` maps node names to their Pattern Check
// lines (patternChecks()). Main thread, while no render runs.
GraphView describeGraph(const nodes::NodeEditor &editor, const explain::Report *report,
                        const std::map<std::string, std::string> &warnings);

}  // namespace host::view

#endif
