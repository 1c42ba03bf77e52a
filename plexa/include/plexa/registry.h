#ifndef PLEXA_REGISTRY_H
#define PLEXA_REGISTRY_H

// The registry of the module's servers and the registration of each server kind.

#include <vector>

#include <lwsdk/module.h>

#include "plexa/adaptors.h"

namespace plexa {

// The module's servers in the order they were registered.
class ServerRegistry {
 public:
  // The module's own registry, made on first use and kept until unload.
  static ServerRegistry &module();

  void add(const char *className, const char *name, ActivateFunc *activate, ServerTagInfo *tags);
  const std::vector<ServerRecord> &records() const { return records_; }

  // An array of every record followed by an all-null one, for the host.
  // Release it with `unpublish`.
  ServerRecord *publish() const;
  static void unpublish(ServerRecord *published);

 private:
  std::vector<ServerRecord> records_;
};

// Registration of each server kind: one call adds its records in order.
template <class Node>
void registerNode(ServerRegistry &registry, const char *name, ServerTagInfo *tags) {
  registry.add(LWNODE_HCLASS, name, &NodeAdaptor<Node>::activate, tags);
  registry.add(LWNODE_ICLASS, name, &InterfaceAdaptor<Node>::activate, tags);
}

template <class Master>
void registerMaster(ServerRegistry &registry, const char *name, ServerTagInfo *tags) {
  registry.add(LWMASTER_HCLASS, name, &MasterAdaptor<Master>::activate, tags);
  registry.add(LWMASTER_ICLASS, name, &InterfaceAdaptor<Master>::activate, tags);
}

template <class Shader>
void registerShader(ServerRegistry &registry, const char *name, ServerTagInfo *tags) {
  registry.add(LWSHADER_HCLASS, name, &ShaderAdaptor<Shader>::activate, tags);
  registry.add(LWSHADER_ICLASS, name, &InterfaceAdaptor<Shader>::activate, tags);
}

template <class Command>
void registerLayoutGeneric(ServerRegistry &registry, const char *name, ServerTagInfo *tags) {
  registry.add(LWLAYOUTGENERIC_CLASS, name, &LayoutGenericAdaptor<Command>::activate, tags);
}

}  // namespace plexa

#endif
