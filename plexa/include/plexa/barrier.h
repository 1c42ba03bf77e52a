#ifndef PLEXA_BARRIER_H
#define PLEXA_BARRIER_H

// The barrier between module code and the host: failures reported or turned into error texts, never
// thrown across.

#include <exception>

#include <lwsdk/types.h>

namespace plexa {

// Text of a failure whose type tells nothing more.
constexpr const char *kUnknownFailure = "Unknown exception";

// Reports a failure through the module's message object: `where` as the
// first line, the failure's text as the second. Never throws.
void reportFailure(const char *where, const char *text) noexcept;

// Copies a failure text into module storage that stays valid until the next
// failure, so that the host can read it after the failure object is gone.
// The storage is one buffer for the whole module: only callbacks the host
// makes on its main thread may use it (create, copy, load, save, describe,
// render init and new time). Render threads report through reportFailure.
LWError keepErrorText(const char *text) noexcept;

// Runs `work`; a failure is reported under `where` and goes no further.
// Returns whether `work` completed.
template <class Work>
bool guarded(const char *where, Work &&work) noexcept {
  try {
    work();
    return true;
  } catch (const std::exception &e) {
    reportFailure(where, e.what());
  } catch (...) {
    reportFailure(where, kUnknownFailure);
  }
  return false;
}

// Runs `work`, which returns an error result; a failure becomes its text,
// kept by keepErrorText: main thread only.
template <class Work>
LWError guardedError(Work &&work) noexcept {
  try {
    return work();
  } catch (const std::exception &e) {
    return keepErrorText(e.what());
  } catch (...) {
    return keepErrorText(kUnknownFailure);
  }
}

}  // namespace plexa

#endif
