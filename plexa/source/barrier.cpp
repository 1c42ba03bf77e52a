#include "plexa/barrier.h"

#include <cstring>

#include "plexa/message.h"

namespace plexa {

void reportFailure(const char *where, const char *text) noexcept {
  if (LWMessage *message = moduleMessage()) message->error(where, text);
}

LWError keepErrorText(const char *text) noexcept {
  // A fixed buffer: reporting a failure must not itself fail for memory.
  static char kept[1024];
  std::strncpy(kept, text ? text : "", sizeof kept - 1);
  kept[sizeof kept - 1] = '\0';
  return kept;
}

}  // namespace plexa
