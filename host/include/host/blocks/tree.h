// Whole documents: a sequence of top-level blocks decoded into trees, and
// trees encoded, in either encoding.
#ifndef HOST_BLOCKS_TREE_H
#define HOST_BLOCKS_TREE_H

#include <string>
#include <string_view>
#include <vector>

#include "host/blocks/block.h"
#include "host/blocks/encoding.h"
#include "host/blocks/reader.h"
#include "host/blocks/vocabulary.h"
#include "host/blocks/writer.h"

namespace host::blocks {

struct Decoded {
  std::vector<Block> blocks;  // empty when error is set
  std::string error;          // the reader's first fault, if any
  bool ok() const { return error.empty(); }
};

// A tree costs some 80 bytes per item, 40 times the smallest binary value;
// documents with more items than this are refused. The load state streams
// and has no such limit.
inline constexpr size_t kMaxTreeItems = size_t(1) << 22;

// Reads every block from `reader` and names each through `vocabulary`
// (Vocabulary::resolve). Walks the whole input, so every fault is found.
Decoded decodeBlocks(BlockReader &reader, const Vocabulary &vocabulary = {});

// Decodes `bytes`, detecting the encoding from its first bytes. `sourceName`
// names the input in messages.
Decoded decodeBlocks(std::string_view bytes, const std::string &sourceName,
                     const Vocabulary &vocabulary = {});

// Writes `blocks` through `writer`, which is left open for more.
void encodeBlocks(const std::vector<Block> &blocks, BlockWriter &writer);

// Encodes `blocks` into `bytes`. Returns the writer's error ("" on success; a
// block with neither a four-character id nor a token cannot be encoded).
std::string encodeBlocks(const std::vector<Block> &blocks, Encoding encoding, std::string &bytes);

// The text encoding of `blocks`, for messages and tests; an encoding error is
// appended as a comment line.
std::string toText(const std::vector<Block> &blocks);

}  // namespace host::blocks

#endif
