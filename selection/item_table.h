#ifndef TESSALINE_SELECTION_ITEM_TABLE_H
#define TESSALINE_SELECTION_ITEM_TABLE_H

// A value per scene item, prepared in new time and found per sample.

#include <algorithm>
#include <utility>
#include <vector>

#include <lwsdk/types.h>

namespace tessaline {

// Filled on the main thread as a frame begins, then sorted once; render
// threads find an item's value by a binary search, without allocating.
template <class T>
class ItemTable {
 public:
  using Entry = std::pair<LWItemID, T>;

  void add(LWItemID item, T value) { entries_.emplace_back(item, std::move(value)); }
  // Call after the last add, before the first find.
  void ready() {
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry &a, const Entry &b) { return a.first < b.first; });
  }
  // The value of `item`; null when it has none.
  const T *find(LWItemID item) const {
    const auto found =
        std::lower_bound(entries_.begin(), entries_.end(), item,
                         [](const Entry &entry, LWItemID wanted) { return entry.first < wanted; });
    return found != entries_.end() && found->first == item ? &found->second : nullptr;
  }
  void clear() { entries_.clear(); }

  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace tessaline

#endif
