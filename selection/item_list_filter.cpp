/*
 * Keeps the object items the user chose from a list as a set of host item ids. The set is offered
 * to the host as used items and renumbered through its id changes. It is saved as one item block
 * per id, after the include-children block. Opening the list replaces the set only when the dialog
 * returns 1.
 */
#include "selection/item_list_filter.h"

#include "plexa/item.h"
#include "selection/selection_list.h"

namespace tessaline {
namespace {
constexpr int kListWidth = 300;
}

LWError ItemListFilter::Save(plexa::SaveState &state) {
  saveIncludeChildren(state);
  for (LWItemID item : chosen_) {
    // One block per chosen item; LoadBlock adds each back to the set, so duplicate ids collapse
    // into one entry.
    state.beginBlock(filter_blocks::ident(filter_blocks::kItems), false);
    plexa::LWItem(item, LWI_OBJECT).Save(state);
    state.endBlock();
  }
  return nullptr;
}

void ItemListFilter::PickDialog(plexa::XPanel &) {
  const LWItemInfo *items = items_.globalPtr();
  SelectionList list;
  list.setListWidth(kListWidth);
  forEachObjectItem(items, [&](LWItemID item) {
    const bool chosen = chosen_.count(item) != 0;
    list.add(EntryReference(new ItemEntry(item, ItemEntry::nameOf(items, item), chosen)));
  });
  if (list.Open("Select Items") != 1) return;
  chosen_.clear();
  for (const EntryReference &entry : list.entries()) {
    chosen_.insert(static_cast<const ItemEntry &>(*entry).item());
  }
}

plexa::Reference<Filter> ItemListFilter::Clone(FilterNode *owner) const {
  plexa::Reference<Filter> copy(new ItemListFilter(*this));
  copy->SetOwner(owner);
  return copy;
}

void *ItemListFilter::DataGet(std::uint32_t control) {
  // Only the include-children control goes to the base; every other control, the filter string
  // included, reads as null here.
  return control == kIncludeChildrenControl ? ItemNameFilter::DataGet(control) : nullptr;
}

int ItemListFilter::DataSet(std::uint32_t control, void *value) {
  // Other controls are ignored but still report 1.
  return control == kIncludeChildrenControl ? ItemNameFilter::DataSet(control, value) : 1;
}

LWError ItemListFilter::LoadBlock(plexa::LoadState &state, LWID block) {
  // Each kItems block adds one id; every other block goes to the base loader.
  if (block != filter_blocks::kItems) return ItemNameFilter::LoadBlock(state, block);
  plexa::LWItem item(LWITEM_NULL, LWI_OBJECT);
  item.Load(state);
  chosen_.insert(item.id());
  return nullptr;
}

void ItemListFilter::Reset() {
  ItemNameFilter::Reset();
  chosen_.clear();
}

void ItemListFilter::UseItems(std::set<LWItemID> &items) const {
  // A deleted item's entry (id 0) would end the host's array early.
  for (LWItemID item : chosen_) {
    if (item != LWITEM_NULL) items.insert(item);
  }
}

void ItemListFilter::ChangeID(const plexa::ItemIdMap &ids) {
  std::set<LWItemID> renumbered;
  for (LWItemID item : chosen_) {
    const auto found = ids.find(item);
    // Ids the host's map does not list keep their old value.
    renumbered.insert(found != ids.end() ? found->second : item);
  }
  chosen_ = std::move(renumbered);
}

std::vector<LWItemID> ItemListFilter::pickedItems() const {
  // In ascending id order, as the set keeps them.
  return {chosen_.begin(), chosen_.end()};
}

}  // namespace tessaline
