#ifndef TESSALINE_SELECTION_ITEM_COMMENT_FILTER_H
#define TESSALINE_SELECTION_ITEM_COMMENT_FILTER_H

// The Item Comment filter.

#include "selection/item_name_filter.h"

namespace tessaline {

// "Item Comment": samples of the object items with a comment line that
// matches the pattern. The pattern is typed: there is nothing to pick from.
class ItemCommentFilter : public ItemNameFilter {
 public:
  using ItemNameFilter::ItemNameFilter;

  void PickDialog(plexa::XPanel &panel) override {}
  plexa::Reference<Filter> Clone(FilterNode *owner) const override;

 protected:
  std::vector<LWItemID> pickedItems() const override;
};

}  // namespace tessaline

#endif
