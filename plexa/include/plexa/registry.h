#ifndef PLEXA_REGISTRY_H
#define PLEXA_REGISTRY_H

// The registry of the module's servers and the registration of each server kind.

#include <cstdint>
#include <memory>
#include <vector>

#include <lwsdk/module.h>

#include "plexa/adaptors.h"
#include "plexa/server_declaration.h"

namespace plexa {

// The module's servers in the order they were registered.
class ServerRegistry {
 public:
  // `product` is the product label every server's tags carry.
  explicit ServerRegistry(const char *product = nullptr) : product_(product) {}

  // The module's own registry, made on first use and kept until unload.
  static ServerRegistry &module();

  void setProduct(const char *product) { product_ = product; }
  void add(const char *className, const char *name, ActivateFunc *activate, ServerTagInfo *tags);
  const std::vector<ServerRecord> &records() const { return records_; }

  // The tags of a declared server, in the order the host reads them: user
  // name, product, group (as `groupTag`), description, then the empty one
  // that ends the list. Kept as long as the registry, as the records point
  // at them.
  ServerTagInfo *tagsOf(const ServerDeclaration &server, std::uint32_t groupTag);
  // The tags of a global server: product first, then the user name.
  ServerTagInfo *globalTagsOf(const ServerDeclaration &server);

  // An array of every record followed by an all-null one, for the host.
  // Release it with `unpublish`.
  ServerRecord *publish() const;
  static void unpublish(ServerRecord *published);

 private:
  const char *product_;
  std::vector<ServerRecord> records_;
  std::vector<std::unique_ptr<ServerTagInfo[]>> tags_;
};

// Registration of each server kind: one call adds its records in order,
// named and tagged from the class's `kServer`.
template <class Node>
void registerNode(ServerRegistry &registry) {
  const ServerDeclaration &server = Node::kServer;
  ServerTagInfo *tags = registry.tagsOf(server, SRVTAG_NODEGROUP);
  registry.add(LWNODE_HCLASS, server.name, &NodeAdaptor<Node>::activate, tags);
  registry.add(LWNODE_ICLASS, server.name, &InterfaceAdaptor<Node>::activate, tags);
}

template <class Master>
void registerMaster(ServerRegistry &registry) {
  const ServerDeclaration &server = Master::kServer;
  ServerTagInfo *tags = registry.tagsOf(server, SRVTAG_NODEGROUP);
  registry.add(LWMASTER_HCLASS, server.name, &MasterAdaptor<Master>::activate, tags);
  registry.add(LWMASTER_ICLASS, server.name, &InterfaceAdaptor<Master>::activate, tags);
}

template <class Shader>
void registerShader(ServerRegistry &registry) {
  const ServerDeclaration &server = Shader::kServer;
  ServerTagInfo *tags = registry.tagsOf(server, SRVTAG_NODEGROUP);
  registry.add(LWSHADER_HCLASS, server.name, &ShaderAdaptor<Shader>::activate, tags);
  registry.add(LWSHADER_ICLASS, server.name, &InterfaceAdaptor<Shader>::activate, tags);
}

template <class Command>
void registerLayoutGeneric(ServerRegistry &registry) {
  const ServerDeclaration &server = Command::kServer;
  registry.add(LWLAYOUTGENERIC_CLASS, server.name, &LayoutGenericAdaptor<Command>::activate,
               registry.tagsOf(server, SRVTAG_CMDGROUP));
}

// A global server has no class of its own: its declaration and activation
// are named directly.
inline void registerGlobal(ServerRegistry &registry, const ServerDeclaration &server,
                           ActivateFunc *activate) {
  registry.add(LWGLOBALSRV_CLASS, server.name, activate, registry.globalTagsOf(server));
}

}  // namespace plexa

#endif
