// "LW Item Info 3" over the current scene.
#include <cmath>
#include <cstring>

#include "host/scene/placement.h"
#include "service_tables.h"

namespace host::services {
namespace {

using scene::Item;
using scene::ItemType;
using scene::ServerSlot;

const Item *itemOf(LWItemID id) {
  return currentScene().item(id);
}

LWItemID first(LWItemType type) {
  // Only objects, lights and cameras can be listed; any other type gives LWITEM_NULL before the
  // scene is asked.
  if (type != LWI_OBJECT && type != LWI_LIGHT && type != LWI_CAMERA) return LWITEM_NULL;
  return currentScene().firstItem(static_cast<ItemType>(type));
}

LWItemID next(LWItemID item) {
  return currentScene().nextItem(item);
}

LWItemID firstChild(LWItemID parent) {
  return currentScene().firstChild(parent);
}

LWItemID nextChild(LWItemID parent, LWItemID child) {
  return currentScene().nextChild(parent, child);
}

LWItemID parent(LWItemID item) {
  const Item *found = itemOf(item);
  return found ? found->parent : LWITEM_NULL;
}

LWItemType type(LWItemID item) {
  const Item *found = itemOf(item);
  return found ? static_cast<LWItemType>(found->type) : LWI_NONE;
}

const char *name(LWItemID item) {
  const Item *found = itemOf(item);
  return found ? found->name.c_str() : nullptr;
}

// The values come from the item's stored transform; the time argument is ignored, so every time
// gives the same vector.
void param(LWItemID item, LWItemParam which, LWTime, double vector[3]) {
  if (!vector) return;
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  scene::Vec3 value{0.0, 0.0, 0.0};
  // Unknown items and parameters not handled below leave the vector as zeros.
  if (const Item *found = itemOf(item)) {
    if (which == LWIP_POSITION) value = found->transform.position;
    if (which == LWIP_SCALING) value = found->transform.scale;
    if (which == LWIP_W_POSITION) value = scene::worldPosition(currentScene(), *found);
    if (which == LWIP_ROTATION) {
      // Rotation is stored in degrees and returned in radians: 90 becomes about 1.5708.
      for (int i = 0; i < 3; ++i) value[i] = found->transform.rotation[i] * kRadiansPerDegree;
    }
  }
  // The copy is sizeof(scene::Vec3) bytes, so that type must be exactly three doubles to fit the
  // caller's array.
  std::memcpy(vector, value.data(), sizeof value);
}

int numTags(LWItemID item) {
  const Item *found = itemOf(item);
  return found ? static_cast<int>(found->comments.size()) : 0;
}

const char *tag(LWItemID item, int number) {
  const Item *found = itemOf(item);
  // Tags are numbered from 1: number 1 gives comments[0], while 0, negatives and numbers past the
  // count give null.
  if (!found || number < 1 || size_t(number) > found->comments.size()) return nullptr;
  return found->comments[size_t(number) - 1].c_str();
}

// The index-th (from 1) server of the class on the item, or on the scene for
// LWITEM_NULL.
const ServerSlot *serverAt(LWItemID item, const char *className, int index) {
  if (!className || index < 1) return nullptr;
  const Item *found = itemOf(item);
  // A non-null id that names no item gives null; it does not fall back to the scene's own servers.
  if (item != LWITEM_NULL && !found) return nullptr;
  const auto &servers = found ? found->servers : currentScene().masters();
  for (const ServerSlot &server : servers) {
    // index counts down only at servers of the requested class. For index 2, the first match takes
    // it to 1 and the second match takes it to 0 and is returned.
    if (server.className == className && --index == 0) return &server;
  }
  return nullptr;
}

const char *server(LWItemID item, const char *className, int index) {
  const ServerSlot *found = serverAt(item, className, index);
  return found ? found->name.c_str() : nullptr;
}

unsigned int serverFlags(LWItemID item, const char *className, int index) {
  const ServerSlot *found = serverAt(item, className, index);
  // A missing server gives flags of 0.
  return found ? found->flags() : 0u;
}

// The table is filled by position, so the order must match the fields of LWItemInfo.
LWItemInfo table = {first, next,  firstChild, nextChild, parent, type,
                    name,  param, numTags,    tag,       server, serverFlags};

}  // namespace

LWItemInfo *itemInfoTable() {
  return &table;
}

}  // namespace host::services
