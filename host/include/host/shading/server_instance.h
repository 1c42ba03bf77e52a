// An instance of a module's handler server (a master or a shader) made the
// way the application makes one: find the server among the loaded modules,
// activate it with the handler record, create the instance, and give it its
// saved data.
#ifndef HOST_SHADING_SERVER_INSTANCE_H
#define HOST_SHADING_SERVER_INSTANCE_H

#include <stdexcept>
#include <string>
#include <vector>

#include <lwsdk/handler.h>

#include "host/blocks/block.h"
#include "host/module_file.h"

namespace host::shading {

// Why an instance could not be made, in words for a user: no loaded module
// offers the server, its activation failed, or its create gave no instance
// (with the module's error text).
class InstanceError : public std::runtime_error {
 public:
  explicit InstanceError(const std::string &what) : std::runtime_error(what) {}
};

// Owns the instance and the callback tables the module filled at activation.
// Destroying the object destroys the instance through the module, which must
// still be loaded. Main thread, except where a subclass says otherwise.
class ServerInstance {
 public:
  virtual ~ServerInstance();
  ServerInstance(const ServerInstance &) = delete;
  ServerInstance &operator=(const ServerInstance &) = delete;

  const std::string &className() const { return className_; }
  const std::string &server() const { return server_; }
  const ModuleFile &module() const { return *module_; }
  LWInstance instance() const { return instance_; }
  // "ShaderHandler veskTessaline", for messages.
  std::string describe() const;

  // Hands `data` (the blocks the scene kept for the instance) to the
  // module's load callback. Returns the module's error or the reader's fault
  // ("" when none, or when the module has no load callback). Mistakes of
  // the data that the module passed over go to `problems`, blocks it never
  // asked for to `passedOver` when given (see readBlocks).
  std::string load(const std::vector<blocks::Block> &data,
                   std::vector<std::string> *problems = nullptr,
                   std::vector<std::string> *passedOver = nullptr);
  // Replaces `data` with what the module's save callback writes; on error
  // `data` stays as it was and the error is returned.
  std::string save(std::vector<blocks::Block> &data) const;
  // The module's one-line description; "" when it gives none.
  std::string description() const;
  // The module's item callbacks: the items the instance uses (null when the
  // module has no use-items callback) and renumbered items (pairs old, new,
  // ending with an old id of LWITEM_NULL).
  const LWItemID *useItems() const;
  void changeIds(const LWItemID *pairs);
  // The module's copy callback: this instance becomes a copy of `source`'s
  // (same class and server). The module's error text, "" when none.
  std::string copyFrom(const ServerInstance &source);

 protected:
  // Finds the server; throws InstanceError when no loaded module offers it.
  ServerInstance(std::string className, std::string server);
  // Activates the server with `version` and `handlerRecord` (whose `inst`
  // and `item` members point at instanceFuncs_ and itemFuncs_), then creates
  // the instance with `context`. Throws InstanceError.
  void start(int version, void *handlerRecord, void *context);

  LWInstanceFuncs instanceFuncs_{};
  LWItemFuncs itemFuncs_{};

 private:
  std::string className_;
  std::string server_;
  const ModuleFile *module_ = nullptr;
  LWInstance instance_ = nullptr;
};

}  // namespace host::shading

#endif
