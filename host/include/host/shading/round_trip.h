// Whether what a module's instance saves comes back whole through its load:
// load some data into a fresh instance and save it, load that save into
// another fresh instance and save again. The two saves must be equal; where
// they differ, or where the second load refuses or passes over part of the
// first save, the module loses or changes data on every scene it saves and
// opens again.
#ifndef HOST_SHADING_ROUND_TRIP_H
#define HOST_SHADING_ROUND_TRIP_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/blocks/block.h"

namespace host::scene {
struct Surface;
}
namespace host::nodes {
class NodeEditor;
}

namespace host::shading {

// One live instance of a server that keeps data, reached as the host
// reaches it: blocks handed to its load, its save collected into blocks.
class SavingInstance {
 public:
  virtual ~SavingInstance() = default;
  // The module's error, or the reader's fault; "" when none. Mistakes of the
  // data that the load passed over go to `problems` (see readBlocks), when
  // it is given: working them out is a good part of a load's cost.
  virtual std::string load(const std::vector<blocks::Block> &data,
                           std::vector<std::string> *problems) = 0;
  // Replaces `data` with what the instance saves; returns the error, "" when none.
  virtual std::string save(std::vector<blocks::Block> &data) = 0;
};

// A server that keeps data, and how to make a fresh instance of it.
struct SavingServer {
  std::string name;  // "MasterHandler veskTessaline", for messages
  std::function<std::unique_ptr<SavingInstance>()> make;
};

// Every server of the loaded modules that keeps data in a scene: each
// "MasterHandler", each "ShaderHandler" (its instances attached to
// `surface`) and each "NodeHandler" (its nodes made in `editor`). Both must
// outlive the servers' instances.
std::vector<SavingServer> savingServers(const scene::Surface &surface, nodes::NodeEditor &editor);

// Runs the round trip over `data`: "" when it holds, else what went wrong,
// beginning with the server's name. Data that the first load refuses, and
// a first save that fails, are no fault of the round trip and give "".
// Each instance is destroyed before the next is made, as when a scene is
// closed and opened again.
std::string checkRoundTrip(const SavingServer &server, const std::vector<blocks::Block> &data);

// Where two lists of saved blocks first differ ("Data/NODS/2: ..."), "" when
// they are equal.
std::string firstDifference(const std::vector<blocks::Block> &first,
                            const std::vector<blocks::Block> &second);

}  // namespace host::shading

#endif
