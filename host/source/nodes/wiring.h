// The rules every new connection obeys, shared by the editor's edits and by
// graphs built off to the side (loads, copies).
#ifndef HOST_SOURCE_NODES_WIRING_H
#define HOST_SOURCE_NODES_WIRING_H

#include <string>

#include "host/nodes/editor.h"
#include "host/nodes/sockets.h"

namespace host::nodes {

// Why `from` may not feed `to`: "the types do not convert", "a node cannot
// feed itself", "it would close a cycle"; "" when it may.
std::string connectionProblem(const Output &from, const Input &to);

// "Five.Out (integer)".
std::string describeSocket(const Output &output);
std::string describeSocket(const Input &input);

// The connection into `input`, by names; `input` must be connected.
Connection connectionInto(const Input &input);

}  // namespace host::nodes

#endif
