// libFuzzer target: the text block reader and the load state over it.
#include "blocks_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::run(data, size, host::blocks::Encoding::Text);
  return 0;
}
