// Shared fixtures of the block format tests: a few block names, a sample tree
// holding every value type, and thin callers of the host records.
#ifndef TESTS_BLOCKS_BLOCK_FIXTURES_H
#define TESTS_BLOCKS_BLOCK_FIXTURES_H

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <lwsdk/io.h>

#include "host/blocks/block.h"
#include "host/blocks/vocabulary.h"

namespace host::blocks::testing {

inline constexpr LWID kObject = makeId("OBJT");
inline constexpr LWID kName = makeId("NAME");
inline constexpr LWID kFlags = makeId("FLAG");
inline constexpr LWID kOffset = makeId("OFFS");
inline constexpr LWID kCount = makeId("CONT");
inline constexpr LWID kScale = makeId("SCAL");
inline constexpr LWID kWeight = makeId("WGHT");
inline constexpr LWID kGroup = makeId("GRUP");
inline constexpr LWID kItem = makeId("ITEM");
inline constexpr LWID kItemId = makeId("ITID");
inline constexpr LWID kEmpty = makeId("EMPT");

// What a module's identifier table looks like.
inline const LWBlockIdent kIdents[] = {{kObject, "Object"}, {kName, "Name"},   {kFlags, "Flags"},
                                       {kOffset, "Offset"}, {kCount, "Count"}, {kScale, "Scale"},
                                       {kWeight, "Weight"}, {kGroup, "Group"}, {kItem, "Item"},
                                       {kItemId, "ItemID"}, {kEmpty, "Empty"}, {0, nullptr}};

inline Vocabulary sampleVocabulary() {
  return Vocabulary(kIdents);
}

// Every value type with the values that encodings get wrong: extremes, signs,
// zero signs, subnormals, non-finite numbers, quotes, escapes, control bytes
// and UTF-8; values after a nested block; an empty block; three levels.
inline std::vector<Block> sampleBlocks() {
  using F = std::numeric_limits<float>;
  using D = std::numeric_limits<double>;
  Block object(
      kObject, "Object",
      {Block(kName, "Name", {"Cube \"one\"\\\n\tx\x01\x7F caf\xC3\xA9"}),
       Block(kFlags, "Flags", {uint8_t{0}, uint8_t{1}, uint8_t{255}}),
       Block(kOffset, "Offset", {int16_t{-32768}, int16_t{-1}, int16_t{0}, int16_t{32767}}),
       Block(kCount, "Count", {uint32_t{0}, uint32_t{4294967295u}}),
       Block(kScale, "Scale",
             {0.1f, -0.0f, F::denorm_min(), F::max(), F::lowest(), F::infinity(), F::quiet_NaN(),
              3.0f}),
       Block(kWeight, "Weight",
             {0.1, -0.0, D::denorm_min(), 1e300, 3.0, -D::infinity(), D::quiet_NaN(), -40000.0}),
       Block(kGroup, "Group",
             {uint32_t{1}, Block(kItem, "Item", {"light"}), "after nested",
              Block(kGroup, "Group", {Block(kItemId, "ItemID", {uint32_t{7}})})}),
       Block(kEmpty, "Empty")});
  return {object, Block(kItemId, "ItemID", {uint32_t{42}, ""})};
}

// Calls through a load state record the way module code does.
struct Load {
  LWLoadState *r;

  LWID find(const LWBlockIdent *list = kIdents) { return r->findBlk(r->readData, list); }
  void end() { r->endBlk(r->readData); }
  int depth() { return r->depth(r->readData); }
  int u1(uint8_t *v, int n = 1) { return r->readU1(r->readData, v, n); }
  int i2(int16_t *v, int n = 1) { return r->readI2(r->readData, v, n); }
  int u4(uint32_t *v, int n = 1) { return r->readU4(r->readData, v, n); }
  int fp(float *v, int n = 1) { return r->readFP(r->readData, v, n); }
  int dp(double *v, int n = 1) { return r->readDP(r->readData, v, n); }
  int str(char *buffer, int max) { return r->readStr(r->readData, buffer, max); }
  std::string str() {
    char buffer[1024];
    return str(buffer, sizeof buffer) < 0 ? "<none>" : buffer;
  }
};

// Calls through a save state record.
struct Save {
  LWSaveState *r;

  void begin(LWID id, const char *token) {
    LWBlockIdent ident{id, token};
    r->beginBlk(r->writeData, &ident, 1);
  }
  void end() { r->endBlk(r->writeData); }
  void u1(uint8_t v) { r->writeU1(r->writeData, &v, 1); }
  void i2(int16_t v) { r->writeI2(r->writeData, &v, 1); }
  void u4(uint32_t v) { r->writeU4(r->writeData, &v, 1); }
  void fp(float v) { r->writeFP(r->writeData, &v, 1); }
  void dp(double v) { r->writeDP(r->writeData, &v, 1); }
  void str(const char *text) { r->writeStr(r->writeData, text); }
};

}  // namespace host::blocks::testing

#endif
