#include "host/nodes/address_set.h"

namespace host::nodes {
namespace {

// Fibonacci hashing: addresses are multiples of their alignment, so their
// low bits alone would crowd a few slots.
std::size_t hashOf(const void *address) {
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 20);
}

}  // namespace

std::size_t AddressSet::slotOf(const void *address) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hashOf(address) & mask;
  while (slots_[slot] && slots_[slot] != address) slot = (slot + 1) & mask;
  return slot;
}

void AddressSet::grow() {
  std::vector<const void *> old(slots_.empty() ? 16 : slots_.size() * 2, nullptr);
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
    const std::size_t home = hashOf(slots_[next]) & mask;
    const bool passesHole = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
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
