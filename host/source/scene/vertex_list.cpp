#include "host/scene/vertex_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace host::scene {

VertexList::VertexList(std::initializer_list<std::uint32_t> vertices) {
  reserve(vertices.size());
  std::copy(vertices.begin(), vertices.end(), data());
  size_ = std::uint32_t(vertices.size());
}

VertexList::VertexList(const VertexList &other) {
  reserve(other.size_);
  std::copy(other.begin(), other.end(), data());
  size_ = other.size_;
}

VertexList::VertexList(VertexList &&other) noexcept {
  take(other);
}

VertexList &VertexList::operator=(const VertexList &other) {
  if (this != &other) {
    size_ = 0;
    reserve(other.size_);
    std::copy(other.begin(), other.end(), data());
    size_ = other.size_;
  }
  return *this;
}

VertexList &VertexList::operator=(VertexList &&other) noexcept {
  if (this != &other) {
    release();
    take(other);
  }
  return *this;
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
  if (size_ == capacity_) reserve(std::size_t(capacity_) * 2);
  data()[size_++] = vertex;
}

void VertexList::reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  if (capacity > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("a polygon of too many vertices");
  }
  auto *grown = new std::uint32_t[capacity];
  std::copy(begin(), end(), grown);
  if (onHeap()) delete[] heap_;
  heap_ = grown;
  capacity_ = std::uint32_t(capacity);
}

bool operator==(const VertexList &a, const VertexList &b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace host::scene
