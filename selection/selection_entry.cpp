/*
 * Gives an item row its display name, using "(none)" when there is no item info, no item or no
 * name.
 */
#include "selection/selection_entry.h"

namespace tessaline {

std::string ItemEntry::nameOf(const LWItemInfo *items, LWItemID item) {
  const char *name = items && item != LWITEM_NULL ? items->name(item) : nullptr;
  return name ? name : "(none)";
}

}  // namespace tessaline
