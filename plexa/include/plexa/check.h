#ifndef PLEXA_CHECK_H
#define PLEXA_CHECK_H

// A check of the invariants that hot paths rely on, present in debug builds only.

namespace plexa {

// Writes "file:line: check failed: expression" to the standard error and ends
// the process: a broken invariant on a render thread leaves nothing to recover.
[[noreturn]] void checkFailed(const char *expression, const char *file, int line) noexcept;

}  // namespace plexa

// PLEXA_DCHECK(condition): in a debug build (NDEBUG not defined), ends the
// process when `condition` is false. In a release build the condition is
// compiled but never evaluated, so it may be as costly as the check needs.
// For invariants of the code itself, never for input: bad input is reported.
#ifdef NDEBUG
#define PLEXA_DCHECK(condition) \
  do {                          \
    (void)sizeof(!(condition)); \
  } while (false)
#else
#define PLEXA_DCHECK(condition)                                             \
  do {                                                                      \
    if (!(condition)) ::plexa::checkFailed(#condition, __FILE__, __LINE__); \
  } while (false)
#endif

#endif
