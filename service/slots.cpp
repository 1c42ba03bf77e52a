// Storage of the per-thread slots. They live as long as the module's static
// data, so a slot is released when the module unloads.
#include "service/slots.h"

#include <atomic>
#include <optional>

#include "plexa/exception.h"

namespace tessaline::slots {
namespace {

using plexa::ThreadSlot;

struct SlotStorage {
  std::optional<ThreadSlot> globalLightRestriction;
  std::optional<ThreadSlot> lightGroupRestriction;
  std::optional<ThreadSlot> currentSample;
};

SlotStorage &storage() {
  static SlotStorage slots;
  return slots;
}

const ThreadSlot &allocated(const std::optional<ThreadSlot> &slot) {
  if (!slot) throw plexa::exception("Couldn't allocate TLS index");
  return *slot;
}

std::atomic<int> sampleReaders{0};

}  // namespace

void allocateGlobalLightRestriction() {
  storage().globalLightRestriction.emplace();
}
void allocateLightGroupRestriction() {
  storage().lightGroupRestriction.emplace();
}
void allocateCurrentSample() {
  storage().currentSample.emplace();
}

const ThreadSlot &globalLightRestriction() {
  return allocated(storage().globalLightRestriction);
}
const ThreadSlot &lightGroupRestriction() {
  return allocated(storage().lightGroupRestriction);
}
const ThreadSlot &currentSample() {
  return allocated(storage().currentSample);
}

void addSampleReader() {
  sampleReaders.fetch_add(1, std::memory_order_relaxed);
}
void removeSampleReader() {
  sampleReaders.fetch_sub(1, std::memory_order_relaxed);
}
// Readers come and go on the main thread while no render runs; a render
// thread sees the count the frame began with.
bool anySampleReader() {
  return sampleReaders.load(std::memory_order_relaxed) > 0;
}

}  // namespace tessaline::slots
