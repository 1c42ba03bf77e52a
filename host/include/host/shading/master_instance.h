// A module's scene master ("MasterHandler") in the scene.
#ifndef HOST_SHADING_MASTER_INSTANCE_H
#define HOST_SHADING_MASTER_INSTANCE_H

#include <memory>
#include <string>

#include <lwsdk/handler.h>
#include <lwsdk/shading.h>

#include "host/shading/server_instance.h"

namespace host::shading {

class MasterInstance final : public ServerInstance {
 public:
  // Activates "MasterHandler" `server` with version 4 and creates the
  // instance with a null context (a master belongs to the scene, not to an
  // item). Throws InstanceError.
  static std::unique_ptr<MasterInstance> create(const std::string &server);

  // The module's flags, read at each call; 0 without a flags callback.
  unsigned int flags() const;
  // Whether the master asked for events (LWMASTF_RECEIVE_NOTIFICATIONS).
  bool wantsEvents() const { return (flags() & LWMASTF_RECEIVE_NOTIFICATIONS) != 0; }

  // Delivers an event through an LWMasterAccess record and returns the
  // module's answer (0 without an event callback).
  double event(int code, void *data = nullptr);

  // Opens the master's panel: activates the "MasterInterface" server of the
  // same name with an LWInterface record for this instance. Returns the
  // panel the module gave (may be null). Throws InstanceError when the
  // module has no such server or its activation fails.
  LWXPanelID openInterface();

 private:
  explicit MasterInstance(const std::string &server);

  LWMasterHandler handler_{};
};

}  // namespace host::shading

#endif
