// A module's server records written out for people, as the host read them.
#ifndef HOST_SERVER_LISTING_H
#define HOST_SERVER_LISTING_H

#include <iosfwd>
#include <vector>

#include "host/module_file.h"

namespace host {

// One line per record, in the module's order: 1-based index, class, server
// name and quoted user name (tag 0; "-" when the record has none), columns
// aligned; then one indented line per other tag, in the record's order, with
// its number in hex and its quoted text; "(no servers)" for an empty list.
// Example:
//
//   1  NodeHandler  veskFilter  "Filter"
//        0x20000  "vesk tessaline"
//        0x70000  "vesk/Selection"
void printServers(std::ostream &out, const std::vector<ServerInfo> &servers);

}  // namespace host

#endif
