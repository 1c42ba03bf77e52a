/*
 * Wraps a scene-master server instance. create builds the instance and starts it with a handler
 * record whose instance and item function tables are members of the same object. flags and event
 * forward to the server's own callbacks when it supplies them. openInterface activates the
 * matching interface server and returns the panel it fills in.
 */
#include "host/shading/master_instance.h"

#include "host/callback_trace.h"

namespace host::shading {

std::unique_ptr<MasterInstance> MasterInstance::create(const std::string &server) {
  std::unique_ptr<MasterInstance> master(new MasterInstance(server));
  // start receives the handler's address, whose inst and item pointers the constructor has already
  // aimed at this object's function tables.
  master->start(LWMASTER_VERSION, &master->handler_, nullptr);
  return master;
}

MasterInstance::MasterInstance(const std::string &server)
    : ServerInstance(LWMASTER_HCLASS, server) {
  handler_.inst = &instanceFuncs_;
  handler_.item = &itemFuncs_;
  handler_.type = LWMAST_SCENE;
}

unsigned int MasterInstance::flags() const {
  // A server without a flags callback reports no flags.
  return handler_.flags ? handler_.flags(instance()) : 0u;
}

double MasterInstance::event(int code, void *data) {
  // A server without an event callback gets nothing traced and answers 0.
  if (!handler_.event) return 0.0;
  CallbackTrace::note("event", describe(), "code " + std::to_string(code));
  const LWMasterAccess access{code, data};
  return handler_.event(instance(), &access);
}

LWXPanelID MasterInstance::openInterface() {
  if (!module().find(LWMASTER_ICLASS, server())) {
    // Throws before activation when no interface server is registered under the same name.
    throw InstanceError(server() + " has no panel: no " LWMASTER_ICLASS " server of that name");
  }
  LWInterface record{instance(), nullptr};
  const int result = module().activate(LWMASTER_ICLASS, server(), LWINTERFACE_VERSION_MIN, &record);
  if (result != AFUNC_OK) {
    throw InstanceError("activating " LWMASTER_ICLASS " " + server() + " failed with result " +
                        std::to_string(result));
  }
  // The panel comes back through the record that activation filled in.
  return record.panel;
}

}  // namespace host::shading
