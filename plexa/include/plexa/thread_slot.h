#ifndef PLEXA_THREAD_SLOT_H
#define PLEXA_THREAD_SLOT_H

// Per-thread slots and the scopes that fill them.

namespace plexa {

// One pointer per thread, null until the thread writes it. Used to pass
// context from an evaluating node to code that the host calls deeper in the
// same evaluation, on the same thread, without touching shared state.
class ThreadSlot {
 public:
  // Allocates the slot; throws "Couldn't allocate TLS index" on failure.
  ThreadSlot();
  ~ThreadSlot();
  ThreadSlot(const ThreadSlot &) = delete;
  ThreadSlot &operator=(const ThreadSlot &) = delete;

  // The calling thread's pointer; throws "Couldn't get TLS value".
  void *get() const;
  // Throws "Couldn't set TLS value".
  void set(void *value) const;

 private:
  friend class SlotScope;
  bool restore(void *value) const noexcept;
  unsigned long key_;
  bool allocated_ = false;
};

// Puts a context into a slot for the lifetime of the scope and then puts the
// previous one back, so nested scopes on one thread see the innermost.
class SlotScope {
 public:
  SlotScope(const ThreadSlot &slot, void *context) : slot_(slot), previous_(slot.get()) {
    slot.set(context);
  }
  ~SlotScope() { slot_.restore(previous_); }
  SlotScope(const SlotScope &) = delete;
  SlotScope &operator=(const SlotScope &) = delete;

 private:
  const ThreadSlot &slot_;
  void *previous_;
};

}  // namespace plexa

#endif
