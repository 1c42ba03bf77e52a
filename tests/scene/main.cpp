/*
 * Parses Google Test flags, then exits with what runAllTests returns.
 */
#include <gtest/gtest.h>

#include "common/run_all_tests.h"

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  return tessaline::test::runAllTests();
}
