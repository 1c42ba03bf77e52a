// The debug check in the form a debug build compiles, whatever this build is.
#undef NDEBUG
#include "plexa/check.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugCheck, PassesSilentlyWhenTheInvariantHolds) {
  int evaluated = 0;
  PLEXA_DCHECK(++evaluated == 1);
  EXPECT_EQ(evaluated, 1);
}

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
TEST(DebugCheckDeathTest, EndsTheProcessNamingTheConditionAndPlace) {
  const int pooled = 0;
  EXPECT_DEATH(PLEXA_DCHECK(pooled > 0), "check_test.cpp:[0-9]+: check failed: pooled > 0");
}
#endif

}  // namespace
