/*
 * Tests Reference<T>, a pointer that shares the count kept inside a ReferenceCounted object:
 * copies raise it, a move hands it over and leaves the source empty, and the object is destroyed
 * when the count reaches zero.
 */
#include <utility>

#include <gtest/gtest.h>

#include "plexa/reference.h"

namespace plexa {
namespace {

// Counts its own destruction.
class Shared : public ReferenceCounted {
 public:
  explicit Shared(int *destroyed) : destroyed_(destroyed) {}
  ~Shared() override { ++*destroyed_; }

 private:
  int *destroyed_;
};
class Derived : public Shared {
 public:
  using Shared::Shared;
};

TEST(Reference, TheLastReferenceDestroysTheObject) {
  int destroyed = 0;
  {
    Reference<Shared> first(new Shared(&destroyed));
    EXPECT_EQ(first->referenceCount(), 1u);
    {
      Reference<Shared> second = first;
      EXPECT_EQ(first->referenceCount(), 2u);
      Reference<Shared> moved = std::move(second);
      EXPECT_FALSE(second);
      EXPECT_EQ(first->referenceCount(), 2u);
    }
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(first->referenceCount(), 1u);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(Reference, AssigningTakesTheNewObjectBeforeDroppingTheOld) {
  int destroyed = 0;
  Reference<Shared> only(new Shared(&destroyed));
  Reference<Shared> &alias = only;
  // If the old object were dropped before the new one was taken, this self-assignment would
  // destroy it.
  only = alias;  // its own last reference
  ASSERT_TRUE(only);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(only->referenceCount(), 1u);

  // Assigning a new object drops the only reference to the old one, destroying it.
  only = new Shared(&destroyed);
  EXPECT_EQ(destroyed, 1);
  only.reset();
  EXPECT_EQ(destroyed, 2);
  EXPECT_FALSE(only);
}

TEST(Reference, ABaseReferenceSharesTheCountAndDestroysThroughTheVirtualDestructor) {
  int destroyed = 0;
  Reference<Derived> derived(new Derived(&destroyed));
  // Converting to a base reference shares the same count, 2 here.
  Reference<Shared> base = derived;
  EXPECT_EQ(base->referenceCount(), 2u);
  EXPECT_TRUE(base == derived);
  derived.reset();
  EXPECT_EQ(destroyed, 0);
  base.reset();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace plexa
