/*
 * Derives a slot's server flags from its enabled switch alone, and compares slots on class name,
 * name, switch, instance and data.
 */
#include "host/scene/server_slot.h"

#include <lwsdk/item.h>

namespace host::scene {

std::uint32_t ServerSlot::flags() const {
  return enabled ? 0u : LWSRVF_DISABLED;
}

bool operator==(const ServerSlot &a, const ServerSlot &b) {
  return a.className == b.className && a.name == b.name && a.enabled == b.enabled &&
         a.instance == b.instance && a.data == b.data;
}

}  // namespace host::scene
