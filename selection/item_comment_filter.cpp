/*
 * Picks the object items with a comment line matching the filter pattern, for the item name filter
 * to match samples against.
 */
#include "selection/item_comment_filter.h"

#include "selection/match_pattern.h"

namespace tessaline {

plexa::Reference<Filter> ItemCommentFilter::Clone(FilterNode *owner) const {
  plexa::Reference<Filter> copy(new ItemCommentFilter(*this));
  copy->SetOwner(owner);
  return copy;
}

std::vector<LWItemID> ItemCommentFilter::pickedItems() const {
  std::vector<LWItemID> picked;
  const LWItemInfo *items = items_.globalPtr();
  forEachObjectItem(items, [&](LWItemID item) {
    // Lines count from 1 until the host returns null; one matching line picks the item once.
    for (int number = 1;; ++number) {
      const char *line = items->tag(item, number);
      if (!line) break;
      if (matchPattern(filterString(), line)) {
        picked.push_back(item);
        break;
      }
    }
  });
  return picked;
}

}  // namespace tessaline
