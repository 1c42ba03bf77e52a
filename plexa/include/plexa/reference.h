#ifndef PLEXA_REFERENCE_H
#define PLEXA_REFERENCE_H

// Intrusive reference counting for objects shared on the main thread.

#include <cassert>
#include <cstdint>
#include <utility>

namespace plexa {

// The count that Reference<T> keeps inside a shared object. Objects are
// shared on the main thread only (panels, loading, new-time); the render
// threads read them through references they do not change.
class ReferenceCounted {
 public:
  virtual ~ReferenceCounted() = default;
  std::uint32_t referenceCount() const { return references_; }

 protected:
  ReferenceCounted() = default;
  // A copy is a new object: nobody refers to it yet.
  ReferenceCounted(const ReferenceCounted &) {}
  ReferenceCounted &operator=(const ReferenceCounted &) { return *this; }

 private:
  template <class T>
  friend class Reference;
  std::uint32_t references_ = 0;
};

// A shared owner of a ReferenceCounted object, which goes with its last
// reference.
template <class T>
class Reference {
 public:
  Reference() = default;
  Reference(T *object) : object_(object) { take(); }  // NOLINT: a pointer becomes shared
  Reference(const Reference &other) : object_(other.object_) { take(); }
  Reference(Reference &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  Reference(const Reference<U> &other) : object_(other.get()) {  // NOLINT: as for pointers
    take();
  }
  ~Reference() { drop(object_); }

  // The new object is taken before the old one is dropped, so assigning an
  // object its own last reference keeps it alive.
  Reference &operator=(const Reference &other) {
    T *old = object_;
    object_ = other.object_;
    take();
    drop(old);
    return *this;
  }
  Reference &operator=(Reference &&other) noexcept {
    if (this != &other) {
      T *old = std::exchange(object_, std::exchange(other.object_, nullptr));
      drop(old);
    }
    return *this;
  }
  Reference &operator=(T *object) { return *this = Reference(object); }

  T *get() const { return object_; }
  T &operator*() const {
    assert(object_ && "ptr");
    return *object_;
  }
  T *operator->() const {
    assert(object_ && "ptr");
    return object_;
  }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() { *this = Reference(); }

 private:
  void take() {
    if (object_) ++count(object_);
  }
  static void drop(T *object) {
    if (object && --count(object) == 0) delete object;
  }
  static std::uint32_t &count(T *object) {
    return static_cast<ReferenceCounted *>(object)->references_;
  }

  T *object_ = nullptr;
};

template <class T, class U>
bool operator==(const Reference<T> &a, const Reference<U> &b) {
  return a.get() == b.get();
}

}  // namespace plexa

#endif
