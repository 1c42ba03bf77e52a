#ifndef PLEXA_INSTANCE_UPDATE_H
#define PLEXA_INSTANCE_UPDATE_H

// A handle on the host's instance-update notification.

#include <lwsdk/host.h>

#include "plexa/global.h"

namespace plexa {

template <>
struct GlobalName<LWInstUpdate> {
  static constexpr const char *value = LWINSTUPDATE_GLOBAL;
};

// Tells the host that an instance's settings changed.
class InstanceUpdate : public GlobalBase<LWInstUpdate> {
 public:
  // Does nothing when the host offers no update function or no class name.
  void operator()(const char *hostClass, LWInstance instance) const {
    if (auto *update = globalPtr(); update && hostClass) update(hostClass, instance);
  }
};

}  // namespace plexa

#endif
