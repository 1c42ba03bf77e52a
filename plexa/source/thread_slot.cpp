/*
 * Gives each ThreadSlot its own operating-system thread-local key and turns platform failures into
 * exceptions. restore is the noexcept form, which reports failure by its result.
 */
#include "plexa/thread_slot.h"

#include "platform/tls.h"
#include "plexa/exception.h"

namespace plexa {

ThreadSlot::ThreadSlot() {
  if (!platform::tlsAllocate(key_)) throw exception("Couldn't allocate TLS index");
  // Set only after allocation succeeds, so the destructor frees only a key that exists.
  allocated_ = true;
}

ThreadSlot::~ThreadSlot() {
  if (allocated_) platform::tlsFree(key_);
}

void *ThreadSlot::get() const {
  void *value = nullptr;
  if (!platform::tlsGet(key_, value)) throw exception("Couldn't get TLS value");
  return value;
}

void ThreadSlot::set(void *value) const {
  if (!platform::tlsSet(key_, value)) throw exception("Couldn't set TLS value");
}

bool ThreadSlot::restore(void *value) const noexcept {
  // Reports failure by its result instead of throwing, for use where an exception must not escape.
  return platform::tlsSet(key_, value);
}

}  // namespace plexa
