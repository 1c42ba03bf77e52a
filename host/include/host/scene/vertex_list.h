// A polygon's vertices: indices into its mesh's points. The first four are
// kept inside the list itself. Nearly every polygon is a triangle or a quad,
// and a scene of tens of thousands of small objects would otherwise make,
// walk and free one allocation per polygon each time it is loaded and taken
// down.
#ifndef HOST_SCENE_VERTEX_LIST_H
#define HOST_SCENE_VERTEX_LIST_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace host::scene {

class VertexList {
 public:
  using value_type = std::uint32_t;
  using size_type = std::size_t;
  using reference = std::uint32_t &;
  using const_reference = const std::uint32_t &;
  using iterator = std::uint32_t *;
  using const_iterator = const std::uint32_t *;

  VertexList() noexcept {}
  VertexList(std::initializer_list<std::uint32_t> vertices);
  VertexList(const VertexList &other);
  VertexList(VertexList &&other) noexcept;
  VertexList &operator=(const VertexList &other);
  VertexList &operator=(VertexList &&other) noexcept;
  ~VertexList() { release(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::uint32_t *data() { return onHeap() ? heap_ : inline_; }
  const std::uint32_t *data() const { return onHeap() ? heap_ : inline_; }
  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  std::uint32_t &operator[](std::size_t i) { return data()[i]; }
  const std::uint32_t &operator[](std::size_t i) const { return data()[i]; }

  void push_back(std::uint32_t vertex);
  void reserve(std::size_t capacity);

  friend bool operator==(const VertexList &a, const VertexList &b);
  friend bool operator!=(const VertexList &a, const VertexList &b) { return !(a == b); }

 private:
  static constexpr std::uint32_t kInline = 4;

  bool onHeap() const { return capacity_ > kInline; }
  void assign(const std::uint32_t *vertices, std::size_t count);
  void release();
  void take(VertexList &other) noexcept;

  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = kInline;
  union {
    std::uint32_t inline_[kInline] = {};
    std::uint32_t *heap_;
  };
};

}  // namespace host::scene

#endif
