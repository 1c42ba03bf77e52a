/*
 * Picks object items whose names match the typed pattern. At each new time it turns the picks into
 * the set of matched items, adding everything below each pick when Include Children is on. Matches
 * only looks up the shaded object in that set, so NewTime must run before samples are matched.
 * Subclasses reuse this flow by overriding pickedItems, and they reuse the pattern and
 * include-children blocks when saving and loading.
 */
#include "selection/item_name_filter.h"

#include "plexa/nodal_access.h"
#include "plexa/stored_text.h"
#include "selection/match_pattern.h"
#include "selection/name_picker.h"
#include "selection/selection_summary.h"

namespace tessaline {
namespace {

// What the panel reads for the check box; panels run on the main thread
// only, so one value serves every filter.
int checkBoxValue = 0;

}  // namespace

LWError ItemNameFilter::Save(plexa::SaveState &state) {
  // The pattern goes first, then include-children; a subclass can save the latter alone through
  // saveIncludeChildren.
  state.beginBlock(filter_blocks::ident(filter_blocks::kFilterString));
  state.writeString(filterString());
  state.endBlock();
  saveIncludeChildren(state);
  return nullptr;
}

void ItemNameFilter::saveIncludeChildren(plexa::SaveState &state) const {
  state.beginBlock(filter_blocks::ident(filter_blocks::kIncludeChildren));
  state.writeBool(includeChildren_);
  state.endBlock();
}

void ItemNameFilter::PickDialog(plexa::XPanel &) {
  std::string pattern = filterString();
  // The picker edits a copy; on cancel the copy is unchanged, so setFilterString gets back the
  // same pattern.
  NamePicker(&itemList_).Pick("Pick Item", pattern);
  setFilterString(pattern);
}

plexa::Reference<Filter> ItemNameFilter::Clone(FilterNode *owner) const {
  plexa::Reference<Filter> copy(new ItemNameFilter(*this));
  copy->SetOwner(owner);
  return copy;
}

bool ItemNameFilter::Matches(LWNodalAccess *access) const {
  // An empty set, as after Reset, matches no sample.
  return matched_.find(plexa::shadedObject(access)) != matched_.end();
}

void ItemNameFilter::NewTime(LWFrame, LWTime) {
  // Rebuilt from scratch on each new time, so items that no longer match or no longer exist drop
  // out.
  matched_.clear();
  for (LWItemID item : pickedItems()) {
    matched_.insert(item);
    if (includeChildren_ && item != LWITEM_NULL) addWithDescendants(item);
  }
}

std::vector<LWItemID> ItemNameFilter::pickedItems() const {
  std::vector<LWItemID> picked;
  const LWItemInfo *items = items_.globalPtr();
  forEachObjectItem(items, [&](LWItemID item) {
    const char *name = items->name(item);
    // An item with no name is never picked.
    if (name && matchPattern(filterString(), name)) picked.push_back(item);
  });
  return picked;
}

// The object items picked, with their children when asked, in the host's
// order: the sample's item is always an object.
std::string ItemNameFilter::Selection() const {
  const LWItemInfo *items = items_.globalPtr();
  std::set<LWItemID> picked;
  for (LWItemID item : pickedItems()) {
    if (item == LWITEM_NULL) continue;
    picked.insert(item);
    // Without item info the children cannot be walked, so only the picks themselves are counted.
    if (!includeChildren_ || !items) continue;
    std::vector<LWItemID> below{item};
    while (!below.empty()) {
      const LWItemID at = below.back();
      below.pop_back();
      for (LWItemID child = items->firstChild(at); child != LWITEM_NULL;
           child = items->nextChild(at, child)) {
        // insert's second flag marks a child not seen before, so each subtree is walked once even
        // when picks overlap.
        if (picked.insert(child).second) below.push_back(child);
      }
    }
  }
  std::vector<std::string> chosen;
  std::size_t total = 0;
  // The total counts every object; picked children that are not objects appear in neither count.
  forEachObjectItem(items, [&](LWItemID item) {
    ++total;
    const char *name = items->name(item);
    if (picked.count(item)) chosen.push_back(name ? name : "");
  });
  return selectionSummary(chosen, total, "objects");
}

// Items of every type below `item`, depth first.
void ItemNameFilter::addWithDescendants(LWItemID item) {
  const LWItemInfo *items = items_.globalPtr();
  if (!items) return;
  for (LWItemID child = items->firstChild(item); child != LWITEM_NULL;
       child = items->nextChild(item, child)) {
    // An item met twice is already there with everything below it.
    if (matched_.insert(child).second) addWithDescendants(child);
  }
}

void *ItemNameFilter::DataGet(std::uint32_t control) {
  if (control == kFilterStringControl) return const_cast<char *>(filterString().c_str());
  if (control != kIncludeChildrenControl) return nullptr;
  // Refreshed on every read, so the shared value holds the filter that was just asked.
  checkBoxValue = includeChildren_ ? 1 : 0;
  return &checkBoxValue;
}

int ItemNameFilter::DataSet(std::uint32_t control, void *value) {
  // A null value is ignored but still reported as handled.
  if (!value) return 1;
  if (control == kFilterStringControl) {
    const char *text = static_cast<const char *>(value);
    // Only text that acceptStoredText allows replaces the pattern; otherwise the old one stays.
    if (plexa::acceptStoredText(text, "Filter")) setFilterString(text);
  }
  if (control == kIncludeChildrenControl) includeChildren_ = *static_cast<const int *>(value) != 0;
  return 1;
}

LWError ItemNameFilter::LoadBlock(plexa::LoadState &state, LWID block) {
  if (block == filter_blocks::kFilterString) {
    std::string pattern;
    state.readString(pattern);
    setFilterString(pattern);
  } else if (block == filter_blocks::kIncludeChildren) {
    includeChildren_ = state.readBool();
  }
  // Unknown blocks are skipped without an error.
  return nullptr;
}

}  // namespace tessaline
