#ifndef TESSALINE_SELECTION_ITEM_LIST_FILTER_H
#define TESSALINE_SELECTION_ITEM_LIST_FILTER_H

// The Item List filter.

#include "selection/item_name_filter.h"

namespace tessaline {

// "Item List": samples of the object items the user picked from a list.
// The picks are host item ids, kept current through the host's renumbering
// and saved as item references.
class ItemListFilter : public ItemNameFilter {
 public:
  using ItemNameFilter::ItemNameFilter;

  LWError Save(plexa::SaveState &state) override;
  void PickDialog(plexa::XPanel &panel) override;
  plexa::Reference<Filter> Clone(FilterNode *owner) const override;
  void *DataGet(std::uint32_t control) override;
  int DataSet(std::uint32_t control, void *value) override;
  LWError LoadBlock(plexa::LoadState &state, LWID block) override;
  void Reset() override;
  void UseItems(std::set<LWItemID> &items) const override;
  void ChangeID(const plexa::ItemIdMap &ids) override;

 protected:
  std::vector<LWItemID> pickedItems() const override;

 private:
  std::set<LWItemID> chosen_;
};

}  // namespace tessaline

#endif
