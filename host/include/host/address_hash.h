// A hash of an object's address, for tables keyed by objects that a program
// makes one after another (the module's instances of a scene). std::hash of a
// pointer is the address itself: objects made in a row then fall into buckets
// an object's size apart, and walking tens of thousands of them in the order
// they were made touches a new, distant cache line at each. Without the low
// bits, which the allocator's alignment leaves zero anyway, neighbours fall into
// neighbouring buckets.
#ifndef HOST_ADDRESS_HASH_H
#define HOST_ADDRESS_HASH_H

#include <cstddef>
#include <cstdint>

namespace host {

struct AddressHash {
  std::size_t operator()(const void *address) const noexcept {
    return std::size_t(reinterpret_cast<std::uintptr_t>(address) >> 4);
  }
};

}  // namespace host

#endif
