/*
 * Keeps a reference to a host scene item as an id, a name and an item type, so that the reference
 * survives a save and a reload. Save first refreshes the stored name from the live id, except in
 * Modeler, then writes the name block followed by the id and type blocks. Load reads those blocks
 * back and then resolves the reference. An id saved as null stays null. Otherwise, outside
 * Modeler, the item of the saved type with the saved name replaces the stored id when one exists.
 * ItemIdMap turns a null-terminated array of old/new id pairs into a sorted vector with unique
 * keys, searched by binary search.
 */
#include "plexa/item.h"

#include <algorithm>
#include <cstring>

#include "plexa/host_words.h"

namespace plexa {

namespace {
constexpr LWID kItemName = LWID_('I', 'T', 'E', 'M');
constexpr LWID kItemId = LWID_('I', 'T', 'I', 'D');
constexpr LWID kItemType = LWID_('I', 'T', 'T', 'Y');

// The zero entry ends the table for findBlock. Save indexes it by position: 0 is the name, 1 the
// id, 2 the type.
const LWBlockIdent kBlocks[] = {
    {kItemName, "Item"},
    {kItemId, "ItemID"},
    {kItemType, "ItemType"},
    {0, nullptr},
};
}  // namespace

LWItem LWItem::parent() const {
  auto *info = info_.globalPtr();
  // A null info or a zero id gives a null item without asking the host.
  return LWItem(info && id_ ? info->parent(id_) : LWITEM_NULL, 0);
}

LWItemID LWItem::resolveByName() const {
  auto *info = info_.globalPtr();
  if (!info || name().empty()) return LWITEM_NULL;
  // Walks the items of the stored type in host order, so when several items share the name, the
  // first one wins.
  for (LWItemID item = info->first(static_cast<LWItemType>(type_)); item; item = info->next(item)) {
    const char *itemName = info->name(item);
    if (itemName && name() == itemName) return item;
  }
  return LWITEM_NULL;
}

LWError LWItem::Load(LoadState &state) {
  readBlocks(state);
  resolveAfterLoad();
  return nullptr;
}

LWError LWItem::LoadAs(LoadState &state, std::uint32_t type) {
  readBlocks(state);
  // The caller's type replaces any type read from the blocks, so the name lookup runs with that
  // type.
  type_ = type;
  resolveAfterLoad();
  return nullptr;
}

void LWItem::resolveAfterLoad() {
  // A reference to a deleted item stays one: an item that happens to be
  // named "(none)" is not it.
  if (savedMissing_) {
    id_ = LWITEM_NULL;
    return;
  }
  // In Modeler the id read from the file is kept as it is.
  if (!isModeler()) {
    if (LWItemID found = resolveByName()) id_ = found;
  }
}

void LWItem::readBlocks(LoadState &state) {
  // Reset on every read, so data without an id block is never taken as a saved null reference.
  savedMissing_ = false;
  for (LWID id = state.findBlock(kBlocks); id; id = state.findBlock(kBlocks)) {
    std::uint32_t value = 0;
    switch (id) {
      case kItemName: {
        std::string text;
        state.readString(text);
        setName(text);
        break;
      }
      case kItemId:
        if (state.readU4(&value) == 1) {
          id_ = value;
          // A saved null id means Save found no live item, and resolveAfterLoad then keeps the
          // reference null.
          savedMissing_ = value == LWITEM_NULL;
        }
        break;
      case kItemType:
        if (state.readU4(&value) == 1) type_ = value;
        break;
    }
    state.endBlock();
  }
}

LWError LWItem::Save(SaveState &state) {
  auto *info = info_.globalPtr();
  if (info && !isModeler()) {
    const char *current = id_ ? info->name(id_) : nullptr;
    setName(current ? current : "(none)");
  }
  if (!name().empty()) {
    state.beginBlock(kBlocks[0]);
    state.writeString(name());
    state.endBlock();
  }
  // Id and type are always written, even when null, while the name block is skipped when the name
  // is empty.
  const std::uint32_t values[] = {id_, type_};
  for (int i = 0; i < 2; ++i) {
    state.beginBlock(kBlocks[i + 1]);
    state.writeU4(&values[i]);
    state.endBlock();
  }
  return nullptr;
}

ItemIdMap::ItemIdMap(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {
  // Stable, so that of the pairs of one old id the first stays first.
  std::stable_sort(pairs_.begin(), pairs_.end(),
                   [](const Pair &a, const Pair &b) { return a.first < b.first; });
  // After the stable sort, unique keeps the first pair of each run, so a repeated old id maps to
  // the first new id given.
  pairs_.erase(std::unique(pairs_.begin(), pairs_.end(),
                           [](const Pair &a, const Pair &b) { return a.first == b.first; }),
               pairs_.end());
}

ItemIdMap::const_iterator ItemIdMap::find(LWItemID old) const {
  const auto at = std::lower_bound(pairs_.begin(), pairs_.end(), old,
                                   [](const Pair &pair, LWItemID id) { return pair.first < id; });
  // Relies on the order set up by the constructor.
  return at != pairs_.end() && at->first == old ? at : pairs_.end();
}

ItemIdMap itemIdMap(const LWItemID *pairs) {
  std::vector<ItemIdMap::Pair> list;
  // Reads two ids per step until an old id is null. For example {a, x, b, y, null} gives the pairs
  // (a,x) and (b,y). A null array gives an empty map.
  for (const LWItemID *pair = pairs; pair && pair[0] != LWITEM_NULL; pair += 2) {
    list.emplace_back(pair[0], pair[1]);
  }
  return ItemIdMap(std::move(list));
}

}  // namespace plexa
