// A set of object addresses kept in one flat table: what the node system
// checks the handles a module passes against.
#ifndef HOST_NODES_ADDRESS_SET_H
#define HOST_NODES_ADDRESS_SET_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::nodes {

// Open addressing with linear probing in a power-of-two table at most half
// full; erasing shifts the entries after it back, so no tombstones pile up.
// Inserting, erasing and looking up take constant time on average, and a
// scene of many editors (every root input of every surface's editor is an
// entry) does not pay a heap node per entry as a node-based set would.
// Null is never an entry. Not thread-safe: the owner guards it.
class AddressSet {
 public:
  // Adds `address`; nothing when it is there or null.
  void insert(const void *address);
  // Removes `address`; nothing when it is not there.
  void erase(const void *address);
  bool contains(const void *address) const;
  std::size_t size() const { return size_; }

 private:
  std::size_t slotOf(const void *address) const;
  void grow();

  std::vector<const void *> slots_;  // null: empty; 2^bits_ of them
  int bits_ = 0;
  std::size_t size_ = 0;
};

}  // namespace host::nodes

#endif
