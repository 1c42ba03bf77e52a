// The node globals a module looks up: "NodeFuncs", "NodeInputFuncs",
// "NodeInputFuncs 2", "NodeOutputFuncs", "NodeUtilityFuncs" and
// "NodeEditorFuncs". Static tables that act on NodeSystem::instance(), so a
// module may keep them for its whole life.
//
// Calls on the main thread check every handle they are given: a null,
// destroyed or made-up handle is ignored (null, 0 or nothing is returned)
// and kept as a fault in NodeSystem::faults(). The per-sample calls
// (evaluate, check, setValue, outputOf) trust their handles, as the
// application's do, and only refuse null.
#ifndef HOST_NODES_NODE_GLOBALS_H
#define HOST_NODES_NODE_GLOBALS_H

#include <lwsdk/node.h>

#include "host/identity.h"

namespace host::nodes {

// "NodeFuncs": a node's channel group (its editor's; null when none), its
// colour, preview updates and preview type, kept on the node.
LWNodeFuncs *nodeFuncsTable();

// "NodeInputFuncs": create and destroy a node's inputs, evaluate one for a
// sample, check whether it is connected. create refuses types that carry no
// value (NOT_SET, NOT_FUNCTION, unknown numbers) and a null name. destroy
// accepts a null node (an editor's root inputs have none to name).
LWNodeInputFuncs *nodeInputFuncsTable();
// "NodeInputFuncs 2": the same operations, plus the input's type and node;
// its version field is 2.
LWNodeInputFuncs2 *nodeInputFuncs2Table();
// What a lookup of "NodeInputFuncs 2" finds on a host of `identity`'s
// version: the table from 9.5 on, null before, like the application.
void *nodeInputFuncs2For(const HostIdentity &identity);

// "NodeOutputFuncs": create and destroy a node's outputs; setValue copies the
// value, in the output's layout, into the evaluation's buffer; outputOf
// names the output being evaluated.
LWNodeOutputFuncs *nodeOutputFuncsTable();

// "NodeUtilityFuncs".
LWNodeUtilityFuncs *nodeUtilityFuncsTable();

// "NodeEditorFuncs": editors as NodeEditor offers them. load and save return
// the editor's error text (null on success), valid until the editor's next
// call; init and newTime the first error of the root and the nodes.
LWNodeEditorFuncs *nodeEditorFuncsTable();

}  // namespace host::nodes

#endif
