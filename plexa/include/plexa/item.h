#ifndef PLEXA_ITEM_H
#define PLEXA_ITEM_H

// Stored references to scene items that survive renumbering and reloading.

#include <cstddef>
#include <utility>
#include <vector>

#include <lwsdk/item.h>
#include <lwsdk/types.h>

#include "plexa/item_info.h"
#include "plexa/nameable.h"
#include "plexa/storeable.h"

namespace plexa {

// A stored reference to a scene item. The host may renumber items between
// sessions, so the reference also keeps the item's name and finds the item
// by name after loading; ItemHandler hands renumbering within a session.
class LWItem : public Storeable, public Nameable {
 public:
  LWItem() = default;
  explicit LWItem(LWItemID id, std::uint32_t type = 0) : id_(id), type_(type) {}
  LWItem(const LWItem &) = default;
  LWItem &operator=(const LWItem &) = default;
  virtual ~LWItem() = default;

  LWItemID id() const { return id_; }
  void setId(LWItemID id) { id_ = id; }
  std::uint32_t type() const { return type_; }
  void setType(std::uint32_t type) { type_ = type; }

  // The host parent of this item (id 0 when it has none), of type 0.
  LWItem parent() const;
  // The first item of the stored type whose name equals the stored name,
  // byte for byte; 0 for an empty name or no match.
  LWItemID resolveByName() const;

  LWError Load(LoadState &state) override;
  LWError Save(SaveState &state) override;
  // Load for a place that holds items of one type only: the stored type is
  // replaced by `type` before the name is resolved, so that a reference saved
  // with another type still finds its item among the right ones.
  LWError LoadAs(LoadState &state, std::uint32_t type);

 protected:
  ItemInfo info_;

 private:
  void readBlocks(LoadState &state);
  void resolveAfterLoad();

  LWItemID id_ = LWITEM_NULL;
  std::uint32_t type_ = 0;
  // Read with an ItemID of 0: saved for an item deleted before, whose
  // "(none)" is no name to look up.
  bool savedMissing_ = false;
};

// The host's renumbering, from its change-id array of (old, new) pairs
// ended by a null old id; the first pair of an old id wins. A deletion in
// a large scene renumbers thousands of items and every node hears of it:
// one sorted array, made once, rather than a tree node per pair.
class ItemIdMap {
 public:
  using Pair = std::pair<LWItemID, LWItemID>;
  using const_iterator = std::vector<Pair>::const_iterator;

  ItemIdMap() = default;
  explicit ItemIdMap(std::vector<Pair> pairs);

  const_iterator find(LWItemID old) const;
  const_iterator begin() const { return pairs_.begin(); }
  const_iterator end() const { return pairs_.end(); }
  std::size_t size() const { return pairs_.size(); }
  bool empty() const { return pairs_.empty(); }

 private:
  std::vector<Pair> pairs_;  // by old id, one pair each
};

// Null: none.
ItemIdMap itemIdMap(const LWItemID *pairs);

}  // namespace plexa

#endif
