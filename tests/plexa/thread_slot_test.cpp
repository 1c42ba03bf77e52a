/*
 * Tests for plexa::ThreadSlot with SlotScope. A scope sets a slot for its lifetime and then
 * restores the earlier value, even when scopes are nested. Each thread sees its own value in a
 * slot. The module's named slots are separate from one another.
 */
#include <thread>

#include <gtest/gtest.h>

#include "plexa/thread_slot.h"
#include "service/slots.h"

namespace {

TEST(ThreadSlot, NestedScopesSeeTheInnermostAndRestoreTheOuter) {
  plexa::ThreadSlot slot;
  int before = 0, outer = 1, inner = 2;
  slot.set(&before);
  {
    plexa::SlotScope outerScope(slot, &outer);
    EXPECT_EQ(slot.get(), &outer);
    {
      plexa::SlotScope innerScope(slot, &inner);
      EXPECT_EQ(slot.get(), &inner);
    }
    EXPECT_EQ(slot.get(), &outer);
  }
  EXPECT_EQ(slot.get(), &before);
}

TEST(ThreadSlot, AThreadThatNeverWroteReadsNullAndThreadsDoNotShare) {
  plexa::ThreadSlot slot;
  int mine = 0;
  plexa::SlotScope scope(slot, &mine);
  // seen starts as this thread's value, so the check below fails if the other thread reads it
  // instead of null.
  void *seen = &mine;
  bool failed = false;
  std::thread other([&] {
    try {
      seen = slot.get();
      int theirs = 0;
      plexa::SlotScope theirScope(slot, &theirs);
    } catch (...) {
      failed = true;
    }
  });
  other.join();
  EXPECT_FALSE(failed);
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(slot.get(), &mine);
}

TEST(ThreadSlot, ModuleSlotsAreAllocatedAndDistinct) {
  const plexa::ThreadSlot &a = tessaline::slots::globalLightRestriction();
  const plexa::ThreadSlot &b = tessaline::slots::lightGroupRestriction();
  const plexa::ThreadSlot &c = tessaline::slots::currentSample();
  int value = 0;
  // Only c is set; a and b staying null shows that the three slots are distinct.
  plexa::SlotScope scope(c, &value);
  EXPECT_EQ(a.get(), nullptr);
  EXPECT_EQ(b.get(), nullptr);
  EXPECT_EQ(c.get(), &value);
}

}  // namespace
