// What both block fuzz targets check on any input: decoding never crashes; a
// document that decodes comes back equal through either encoding; and module
// code walking it through the load state record gets nothing worse than
// short reads.
#ifndef FUZZ_BLOCKS_FUZZ_H
#define FUZZ_BLOCKS_FUZZ_H

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/blocks/load_state.h"
#include "host/blocks/tree.h"

namespace fuzz {

using namespace host::blocks;

// Names the blocks of the seed files, so that find-block enters some of them
// and skips the rest.
inline const LWBlockIdent kIdents[] = {{makeId("OBJT"), "Object"},   {makeId("NAME"), "Name"},
                                       {makeId("FLAG"), "Flags"},    {makeId("GRUP"), "Group"},
                                       {makeId("ITEM"), "Item"},     {makeId("ITID"), "ItemID"},
                                       {makeId("SCAL"), "Scale"},    {makeId("DEEP"), "Deep"},
                                       {makeId("ITTY"), "ItemType"}, {0, nullptr}};

// Binary names blocks by id only: compare what the id says.
inline void nameByIds(std::vector<Block> &blocks, const Vocabulary &vocabulary) {
  for (Block &block : blocks) {
    block.token = vocabulary.tokenFor(block.id);
    for (Item &item : block.items) {
      if (item.isBlock()) {
        std::vector<Block> nested{item.block()};
        nameByIds(nested, vocabulary);
        item.block() = nested[0];
      }
    }
  }
}

inline void checkRoundTrips(const Decoded &decoded, const Vocabulary &vocabulary) {
  for (Encoding encoding : {Encoding::Binary, Encoding::Text}) {
    std::string bytes;
    // Blocks named by a token that is not in the table and is not four
    // characters long have no id, and cannot be written in binary.
    if (!encodeBlocks(decoded.blocks, encoding, bytes).empty()) continue;
    Decoded again = decodeBlocks(bytes, "again", vocabulary);
    if (!again.ok()) std::abort();
    std::vector<Block> expected = decoded.blocks;
    if (encoding == Encoding::Binary) nameByIds(expected, vocabulary);
    if (again.blocks != expected) std::abort();
  }
}

// Reads the current block as module code might: values of every type, then
// the nested blocks it knows.
inline void walk(LWLoadState *r, int &budget) {
  uint8_t u1[4];
  int16_t i2[2];
  uint32_t u4[2];
  float fp[2];
  double dp[2];
  char text[8];
  r->readU1(r->readData, u1, 4);
  r->readI2(r->readData, i2, 2);
  r->readU4(r->readData, u4, 2);
  r->readFP(r->readData, fp, 2);
  r->readDP(r->readData, dp, 2);
  r->readStr(r->readData, text, sizeof text);
  while (--budget > 0 && r->findBlk(r->readData, kIdents)) {
    walk(r, budget);
    r->endBlk(r->readData);
  }
}

inline void run(const uint8_t *data, size_t size, Encoding encoding) {
  std::string input(reinterpret_cast<const char *>(data), size);
  Vocabulary vocabulary(kIdents);
  auto reader = makeReader(input, "fuzz", encoding);
  Decoded decoded = decodeBlocks(*reader, vocabulary);
  if (decoded.ok()) checkRoundTrips(decoded, vocabulary);

  LoadState state(input, "fuzz", encoding);
  int budget = 10000;
  walk(state.record(), budget);
}

}  // namespace fuzz

#endif
