// The end of every test program's main: ctest counts a program whose tests
// passed but some skipped themselves as skipped, not as passed.
#ifndef TESTS_COMMON_RUN_ALL_TESTS_H
#define TESTS_COMMON_RUN_ALL_TESTS_H

#include <gtest/gtest.h>

namespace tessaline::test {

// The exit code that tells ctest a program skipped tests (the tests'
// SKIP_RETURN_CODE); a failure keeps its own code, so a skip never hides it.
constexpr int kSkippedExitCode = 77;

inline int runAllTests() {
  const int status = RUN_ALL_TESTS();
  if (status == 0 && testing::UnitTest::GetInstance()->skipped_test_count() > 0) {
    return kSkippedExitCode;
  }
  return status;
}

}  // namespace tessaline::test

#endif
