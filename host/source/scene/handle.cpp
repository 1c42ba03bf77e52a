#include "host/scene/handle.h"

#include <atomic>

namespace host::scene {

// Hands out increasing handles starting at 1, even across threads, leaving 0 to mean none.
Handle newHandle() {
  static std::atomic<Handle> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace host::scene
