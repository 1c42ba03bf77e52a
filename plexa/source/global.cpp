/*
 * Shares one host global among several handles: each successful acquire adds one to the count, and
 * the host is told to release only when the last counted holder lets go.
 */
#include "plexa/global.h"

#include <lwsdk/module.h>

#include "plexa/host_words.h"

namespace plexa::detail {

bool acquireGlobal(GlobalShare &share, const char *name) {
  GlobalFunc *lookup = hostLookup();
  share.pointer = lookup ? lookup(name, LWGLOBAL_ACQUIRE) : nullptr;
  if (!share.pointer) return false;
  ++share.count;
  return true;
}

void releaseGlobal(GlobalShare &share, const char *name, bool counted) {
  if (!counted) return;
  if (--share.count == 0) {
    if (GlobalFunc *lookup = hostLookup()) lookup(name, LWGLOBAL_RELEASE);
  }
}

}  // namespace plexa::detail
