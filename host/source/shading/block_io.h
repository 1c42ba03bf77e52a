// Hands saved blocks kept in the scene to code that reads a load state, and
// collects what code writes through a save state back into blocks.
#ifndef HOST_SOURCE_SHADING_BLOCK_IO_H
#define HOST_SOURCE_SHADING_BLOCK_IO_H

#include <functional>
#include <string>
#include <vector>

#include <lwsdk/io.h>

#include "host/blocks/block.h"

namespace host::shading {

// Runs `read` over a load state holding `data` (text encoding, which names
// every block by its token or its id). Returns read's error, or the load
// state's own fault ("" when none). `who` names the reader in messages.
// Mistakes of the data that reading passed over (blocks never asked for,
// values of another type, see LoadState::problems) are added to `problems`,
// naming the places the blocks were read from; an error that one of them
// already tells is then not returned again. With `passedOver`, blocks the
// reader never asked for go there instead: data from a later version of the
// module may hold blocks this one does not know.
std::string readBlocks(const std::vector<blocks::Block> &data, const std::string &who,
                       const std::function<std::string(const LWLoadState &)> &read,
                       std::vector<std::string> *problems = nullptr,
                       std::vector<std::string> *passedOver = nullptr);

// Runs `write` over a fresh save state and, when it and the state succeed,
// replaces `data` with what was written, every block with both the id and
// the token it was written with (that very call's token: one id may have
// other names in other tables), so that a scene in either encoding can
// hold them. Returns the first error (""
// when none); `data` is left alone on error.
std::string writeBlocks(std::vector<blocks::Block> &data,
                        const std::function<std::string(const LWSaveState &)> &write);

}  // namespace host::shading

#endif
