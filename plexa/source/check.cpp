/*
 * Prints a failed check to stderr with its file and line, then aborts the process.
 */
#include "plexa/check.h"

#include <cstdio>
#include <cstdlib>

namespace plexa {

void checkFailed(const char *expression, const char *file, int line) noexcept {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, expression);
  std::fflush(stderr);
  std::abort();
}

}  // namespace plexa
