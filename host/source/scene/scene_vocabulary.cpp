/*
 * Finds a block id's token by walking kBlocks up to its zero-id end entry; the first match wins.
 */
#include "scene_vocabulary.h"

namespace host::scene::vocabulary {

const char *tokenOf(LWID id) {
  for (const LWBlockIdent *entry = kBlocks; entry->id != 0; ++entry) {
    if (entry->id == id) return entry->token;
  }
  return "";
}

}  // namespace host::scene::vocabulary
