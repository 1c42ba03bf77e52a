#ifndef PLEXA_ITEM_INFO_H
#define PLEXA_ITEM_INFO_H

// A handle on the host's scene item information.

#include <lwsdk/item.h>

#include "plexa/global.h"

namespace plexa {

template <>
struct GlobalName<LWItemInfo> {
  static constexpr const char *value = LWITEMINFO_GLOBAL;
};

// The host's scene items: walks, names, parents, comments, attached servers.
class ItemInfo : public GlobalBase<LWItemInfo> {};

}  // namespace plexa

#endif
