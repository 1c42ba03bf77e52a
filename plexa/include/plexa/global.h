#ifndef PLEXA_GLOBAL_H
#define PLEXA_GLOBAL_H

// Counted handles on host globals, looked up by the table type they hold.

#include <cstdint>

namespace plexa {

// The pointer and live-handle count shared by every handle on one global.
struct GlobalShare {
  void *pointer = nullptr;
  std::int32_t count = 0;
};

namespace detail {
// Acquires `name` for one handle; returns whether the handle now counts.
bool acquireGlobal(GlobalShare &share, const char *name);
// Gives back one counted handle; the last one releases the global.
void releaseGlobal(GlobalShare &share, const char *name, bool counted);
}  // namespace detail

// Names the host global that holds a table of type T. Each table type is
// specialised once, next to the code that uses it.
template <class T>
struct GlobalName;

// A handle on the host global holding T. The first handle acquires it, the
// last one to go releases it; all handles of one T share the pointer. A
// handle copied or assigned is simply one more handle.
template <class T>
class GlobalBase {
 public:
  GlobalBase() : counted_(detail::acquireGlobal(share_, GlobalName<T>::value)) {}
  GlobalBase(const GlobalBase &) : GlobalBase() {}
  GlobalBase &operator=(const GlobalBase &) { return *this; }
  virtual ~GlobalBase() { detail::releaseGlobal(share_, GlobalName<T>::value, counted_); }

  // False when the host does not offer the global.
  virtual bool available() const { return share_.pointer != nullptr; }
  virtual T *globalPtr() const { return reinterpret_cast<T *>(share_.pointer); }

  static std::int32_t liveHandles() { return share_.count; }

 private:
  static inline GlobalShare share_;
  // Whether this handle's acquisition succeeded. Without it a handle on a
  // missing global would lower the count that later handles rely on.
  bool counted_;
};

// Owns a handle whose exact type is chosen at run time.
class genericGlobal {
 public:
  virtual ~genericGlobal() = default;
};

// Like GlobalBase, but keyed by name as well as type, so that two versions of
// one table type can be held side by side.
template <class T, const char *Name>
class nGlobalBase : public genericGlobal {
 public:
  nGlobalBase() : counted_(detail::acquireGlobal(share_, Name)) {}
  nGlobalBase(const nGlobalBase &) : nGlobalBase() {}
  nGlobalBase &operator=(const nGlobalBase &) { return *this; }
  ~nGlobalBase() override { detail::releaseGlobal(share_, Name, counted_); }

  virtual bool available() const { return share_.pointer != nullptr; }
  virtual T *globalPtr() const { return reinterpret_cast<T *>(share_.pointer); }

  static std::int32_t liveHandles() { return share_.count; }

 private:
  static inline GlobalShare share_;
  bool counted_;
};

}  // namespace plexa

#endif
