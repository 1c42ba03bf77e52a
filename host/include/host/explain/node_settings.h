// What a node of a graph is set to, in the words of its panel: a Filter's
// kind and pattern, a Boolean Logic node's operation, a Mixer's blend. For
// the graph's boxes, beside what the node does.
#ifndef HOST_EXPLAIN_NODE_SETTINGS_H
#define HOST_EXPLAIN_NODE_SETTINGS_H

#include <string>
#include <vector>

#include "host/nodes/node.h"

namespace host::explain {

// One line a setting, e.g. "Surface Name \"glass_*\"", "Operation AND",
// "Blend 0.75". A module node's settings are read from what its save
// callback writes (nothing when the module writes nothing); a native node's
// are its parameters and the settings of its inputs that nothing feeds.
// Main thread, while no render runs.
std::vector<std::string> nodeSettings(const nodes::Node &node);

}  // namespace host::explain

#endif
