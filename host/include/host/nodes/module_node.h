// A node served by a module: a "NodeHandler" server of a loaded module file,
// activated the way the application activates it, whose instance computes
// the node's outputs.
#ifndef HOST_NODES_MODULE_NODE_H
#define HOST_NODES_MODULE_NODE_H

#include <memory>
#include <string>

#include <lwsdk/handler.h>
#include <lwsdk/node.h>

#include "host/module_file.h"
#include "host/nodes/node.h"

namespace host::nodes {

// Owns the handler record (with its instance, item and render tables) that
// the module filled at activation, and the instance it created.
class ModuleNode final : public Node {
 public:
  // Finds the "NodeHandler" server `server` in the loaded modules (the first
  // module that offers it), activates it with version 1 and has it create
  // the instance with the node's NodeID as context; the module declares the
  // node's inputs and outputs during that call. Throws GraphError when no
  // loaded module offers the server, the activation does not return
  // AFUNC_OK, or create returns no instance (with the module's error text).
  static std::unique_ptr<ModuleNode> create(NodeEditor &editor, std::string name,
                                            const std::string &server);
  // Destroys the instance through the module's destroy callback, which
  // normally destroys the node's inputs and outputs; what remains goes after.
  ~ModuleNode() override;

  Kind kind() const override { return Kind::Module; }
  const std::string &typeName() const override { return server_; }
  const ModuleFile &module() const { return *module_; }
  LWInstance instance() const { return instance_; }
  // Input events reach the module with its instance.
  void *eventData() const override { return instance_; }

  // The module's evaluate callback with a NodeValue for `request`.
  void evaluate(LWNodalAccess *access, ValueRequest &request) const override;
  // The module's render callbacks; nothing when it left them null.
  LWError init(int mode) override;
  void cleanup() override;
  LWError newTime(LWFrame frame, LWTime time) override;

  // The module's copy callback: this instance becomes a copy of `source`'s
  // (a node of the same server). Returns the module's error text, "" when
  // none, and an explanation when the servers differ.
  std::string copyFrom(const ModuleNode &source);
  // The module's save and load callbacks on the state given, at its current
  // place. Return the module's error text, "" when none.
  std::string save(const LWSaveState &state) const;
  std::string load(const LWLoadState &state);
  // The module's item callbacks: the items the instance uses (null when the
  // module has no such callback) and renumbered items (pairs old, new, ending
  // with an old id of LWITEM_NULL).
  const LWItemID *useItems() const;
  void changeIds(const LWItemID *pairs);
  // The module's one-line description; "" when it has none.
  std::string description() const;
  // `veskFilter "Glassy"`, for the callback trace.
  std::string traceName() const;

 private:
  ModuleNode(NodeEditor &editor, std::string name, const ModuleFile &module, std::string server);
  void activate();
  void instantiate();

  const ModuleFile *module_;
  std::string server_;
  LWInstanceFuncs instanceFuncs_{};
  LWItemFuncs itemFuncs_{};
  LWRenderFuncs renderFuncs_{};
  LWNodeHandler handler_{};
  LWInstance instance_ = nullptr;
};

}  // namespace host::nodes

#endif
