#include "host/nodes/address_set.h"

namespace host::nodes {
namespace {

// Objects made one after another lie close together and go together: the
// address less its low bits (every object is 16-byte aligned or near it)
// keeps such neighbours in neighbouring slots, so a scene's thousands of
// editors are entered and removed with the table's memory read in order,
// not at random. The bits above the table's size are folded in, so that
// objects a multiple of the table's size apart do not all meet.
std::size_t hashOf(const void *address, int bits) {
  const auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address)) >> 4;
  const std::uint64_t mask = (std::uint64_t(1) << bits) - 1;
  return static_cast<std::size_t>((value ^ (value >> bits) ^ (value >> (2 * bits))) & mask);
}

}  // namespace

std::size_t AddressSet::slotOf(const void *address) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hashOf(address, bits_);
  while (slots_[slot] && slots_[slot] != address) slot = (slot + 1) & mask;
  return slot;
}

void AddressSet::grow() {
  bits_ = slots_.empty() ? 4 : bits_ + 1;
  std::vector<const void *> old(std::size_t(1) << bits_, nullptr);
  old.swap(slots_);
  for (const void *address : old) {
    if (address) slots_[slotOf(address)] = address;
  }
}

void AddressSet::insert(const void *address) {
  if (!address) return;
  if (2 * (size_ + 1) > slots_.size()) grow();
  const std::size_t slot = slotOf(address);
  if (slots_[slot]) return;
  slots_[slot] = address;
  ++size_;
}

void AddressSet::erase(const void *address) {
  if (!address || slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = slotOf(address);
  if (!slots_[hole]) return;
  slots_[hole] = nullptr;
  --size_;
  // Entries after the hole whose probe passed through it move back into it.
  for (std::size_t next = (hole + 1) & mask; slots_[next]; next = (next + 1) & mask) {
    const std::size_t home = hashOf(slots_[next], bits_);
    const bool passesHole =
        hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
    if (!passesHole) continue;
    slots_[hole] = slots_[next];
    slots_[next] = nullptr;
    hole = next;
  }
}

bool AddressSet::contains(const void *address) const {
  return address && !slots_.empty() && slots_[slotOf(address)] == address;
}

}  // namespace host::nodes
