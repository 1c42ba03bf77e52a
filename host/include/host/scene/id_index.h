// Where each item is, by its id. A scene hands ids out in order from 1 and
// never reuses one, so a table indexed by the id finds an item in constant
// time with no node per item: a scene of tens of thousands of items is made
// and taken down without a hash node to allocate, walk and free for each.
#ifndef HOST_SCENE_ID_INDEX_H
#define HOST_SCENE_ID_INDEX_H

#include <cstddef>
#include <vector>

#include <lwsdk/types.h>

namespace host::scene {

class IdIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // npos for an id that was never set or was erased, however large.
  std::size_t find(LWItemID id) const { return id < places_.size() ? places_[id] : npos; }

  void set(LWItemID id, std::size_t place) {
    if (id >= places_.size()) places_.resize(std::size_t(id) + 1, npos);
    places_[id] = place;
  }
  // Room for every id up to `last`, so that handing out many new ids at once
  // grows the table once.
  void reserve(LWItemID last) {
    if (last >= places_.size()) places_.resize(std::size_t(last) + 1, npos);
  }
  void erase(LWItemID id) {
    if (id < places_.size()) places_[id] = npos;
  }
  void clear() { places_.clear(); }

 private:
  std::vector<std::size_t> places_;
};

}  // namespace host::scene

#endif
