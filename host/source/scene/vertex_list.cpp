/*
 * Holds a polygon's vertex indices in an inline buffer until they outgrow it, then in a heap
 * array; onHeap decides which of inline_ and heap_ holds them. Copies go through assign and
 * allocate their own array when needed; moves take the other list's heap pointer or copy its
 * inline bytes, and leave it empty.
 */
#include "host/scene/vertex_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace host::scene {

VertexList::VertexList(std::initializer_list<std::uint32_t> vertices) {
  assign(vertices.begin(), vertices.size());
}

VertexList::VertexList(const VertexList &other) {
  assign(other.data(), other.size_);
}

VertexList::VertexList(VertexList &&other) noexcept {
  take(other);
}

VertexList &VertexList::operator=(const VertexList &other) {
  if (this != &other) assign(other.data(), other.size_);
  return *this;
}

VertexList &VertexList::operator=(VertexList &&other) noexcept {
  if (this != &other) {
    // Frees this list's own array before take overwrites heap_ with the other's.
    release();
    take(other);
  }
  return *this;
}

// Emptied first, so that growing copies none of what is replaced.
void VertexList::assign(const std::uint32_t *vertices, std::size_t count) {
  size_ = 0;
  reserve(count);
  std::copy(vertices, vertices + count, data());
  size_ = std::uint32_t(count);
}

// Expects this list to hold no allocation; leaves `other` empty.
void VertexList::take(VertexList &other) noexcept {
  size_ = other.size_;
  capacity_ = other.capacity_;
  if (other.onHeap()) {
    heap_ = other.heap_;
  } else {
    std::memcpy(inline_, other.inline_, sizeof inline_);
  }
  other.size_ = 0;
  other.capacity_ = kInline;
}

void VertexList::release() {
  if (onHeap()) delete[] heap_;
  size_ = 0;
  capacity_ = kInline;
}

void VertexList::push_back(std::uint32_t vertex) {
  // Doubles the capacity when full, so pushes take amortised constant time.
  if (size_ == capacity_) reserve(std::size_t(capacity_) * 2);
  data()[size_++] = vertex;
}

void VertexList::reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  // Sizes and capacities are kept in 32 bits, so larger requests throw length_error.
  if (capacity > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("a polygon of too many vertices");
  }
  auto *grown = new std::uint32_t[capacity];
  std::copy(begin(), end(), grown);
  // Only a heap array is freed; the inline buffer is part of the object.
  if (onHeap()) delete[] heap_;
  heap_ = grown;
  capacity_ = std::uint32_t(capacity);
}

bool operator==(const VertexList &a, const VertexList &b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace host::scene
