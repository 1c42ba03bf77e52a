// The node graph a module keeps for the whole scene (the override's global
// graph): found among the live editors as the one no surface owns.
#ifndef HOST_SHADING_GLOBAL_GRAPH_H
#define HOST_SHADING_GLOBAL_GRAPH_H

#include "host/nodes/editor.h"
#include "host/scene/scene.h"

namespace host::shading {

// The first live editor, in the order made, that is not a surface's own;
// null when there is none (no master made one yet). Main thread.
nodes::NodeEditor *globalGraph(const scene::Scene &scene);

// The global graph as the scene applies it: globalGraph(), but only while a
// master of the scene is live (a module may keep the editor for its nodes
// in surface graphs with no master to apply it); null otherwise. Main
// thread.
nodes::NodeEditor *masterGraph(const scene::Scene &scene);

}  // namespace host::shading

#endif
