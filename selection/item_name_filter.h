#ifndef TESSALINE_SELECTION_ITEM_NAME_FILTER_H
#define TESSALINE_SELECTION_ITEM_NAME_FILTER_H

// The Item Name filter, the base of every item kind.

#include <set>
#include <vector>

#include "plexa/item_info.h"
#include "plexa/scene_wrappers.h"
#include "selection/filter.h"

namespace tessaline {

// "Item Name": samples of the object items whose names match the pattern,
// and with "Include Children" of everything below them. The base of the
// item kinds: each picks items its own way at new time, and a sample
// matches when its object item is among them.
class ItemNameFilter : public Filter {
 public:
  explicit ItemNameFilter(FilterNode *owner) { SetOwner(owner); }

  LWError Save(plexa::SaveState &state) override;
  void PickDialog(plexa::XPanel &panel) override;
  plexa::Reference<Filter> Clone(FilterNode *owner) const override;
  bool Matches(LWNodalAccess *access) const override;
  void NewTime(LWFrame frame, LWTime time) override;
  void *DataGet(std::uint32_t control) override;
  int DataSet(std::uint32_t control, void *value) override;
  LWError LoadBlock(plexa::LoadState &state, LWID block) override;
  void Reset() override { matched_.clear(); }
  std::string Selection() const override;

 protected:
  // The items this kind picks in the scene as it is now, children aside.
  virtual std::vector<LWItemID> pickedItems() const;
  void saveIncludeChildren(plexa::SaveState &state) const;

  plexa::ItemInfo items_;

 private:
  void addWithDescendants(LWItemID item);

  plexa::LWItemCallback itemList_{LWI_OBJECT, true};
  std::set<LWItemID> matched_;
  bool includeChildren_ = false;
};

// The object items of the scene in the host's order.
template <class Visit>
void forEachObjectItem(const LWItemInfo *items, Visit visit) {
  if (!items) return;
  for (LWItemID item = items->first(LWI_OBJECT); item != LWITEM_NULL; item = items->next(item)) {
    visit(item);
  }
}

}  // namespace tessaline

#endif
