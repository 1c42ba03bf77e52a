// The static tables of the scene services and what they share: the current
// scene and the conversion between scene handles and the opaque ids
// plug-ins see.
#ifndef HOST_SOURCE_SERVICES_SERVICE_TABLES_H
#define HOST_SOURCE_SERVICES_SERVICE_TABLES_H

#include <cstdint>

#include <lwsdk/channel.h>
#include <lwsdk/item.h>
#include <lwsdk/object.h>
#include <lwsdk/surface.h>
#include <lwsdk/vparm.h>

#include "host/scene/handle.h"
#include "host/scene/scene.h"

namespace host::services {

scene::Scene &currentScene();

// Handles travel in the pointer's bits: a stale id then names nothing rather
// than freed memory.
template <typename Id>
Id toId(scene::Handle handle) {
  return reinterpret_cast<Id>(static_cast<std::uintptr_t>(handle));
}

template <typename Id>
scene::Handle toHandle(Id id) {
  return static_cast<scene::Handle>(reinterpret_cast<std::uintptr_t>(id));
}

LWItemInfo *itemInfoTable();
LWObjectInfo *objectInfoTable();
LWObjectFuncs *sceneObjectsTable();
LWSurfaceFuncs *surfaceFuncsTable();
LWChannelInfo *channelInfoTable();
LWEnvelopeFuncs *envelopeFuncsTable();
LWVParmFuncs *vparmFuncsTable();

}  // namespace host::services

#endif
