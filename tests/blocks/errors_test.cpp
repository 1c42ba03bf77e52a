// Bad input: each fault gives one message naming the source, the line or
// offset, and what was expected; nothing crashes and nothing is read after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "block_fixtures.h"
#include "host/blocks/load_state.h"
#include "host/blocks/save_state.h"
#include "host/blocks/tree.h"

namespace host::blocks {
namespace {

using namespace testing;

// Pieces of binary files, built by hand so that they can be wrong.
std::string u32be(uint32_t v) {
  // Packs v into four bytes, most significant first, with char() keeping only the low byte of each
  // shift; 0x12345678 gives 0x12, 0x34, 0x56, 0x78.
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string binaryFile(const std::string &content) {
  // Prefixes the eight-byte file header; the WrongVersion case shows that its last bytes carry the
  // version, 1 here.
  return std::string("LWBK\0\0\0\1", 8) + content;
}
std::string chunk(const char *id, const std::string &content, char tag = 0x10) {
  // A block header is nine bytes: a tag byte, the four-character id and the content size as a
  // big-endian u32. The default tag 0x10 marks a leaf, and 0x11 marks a block that holds nested
  // blocks (LeafWithNested shows that a 0x10 parent with a child is refused).
  return tag + std::string(id, 4) + u32be(static_cast<uint32_t>(content.size())) + content;
}
std::string deepBinary(int levels) {
  std::string content = "\x01\x05";
  // The innermost block is a leaf around one value item, and every outer level uses the nesting
  // tag, so the only fault is the depth. With 65 levels, the 65th header starts at 8 + 64 × 9 =
  // 584, the offset TooDeep expects.
  for (int i = 0; i < levels; ++i) content = chunk("DEEP", content, i == 0 ? 0x10 : 0x11);
  return binaryFile(content);
}
std::string deepText(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "Deep {\n";
  for (int i = 0; i < levels; ++i) text += "}\n";
  return text;
}

struct BadInput {
  const char *name;
  Encoding encoding;
  std::string input;
  // Matched with ": " appended, so "offset 8" cannot match inside "offset 84". Offset 17 is 8
  // header bytes plus one 9-byte block header, the first byte of the first block's content.
  std::string where;  // "bad.lws:3" or "bad.lws: offset 17"
  std::string what;
};

std::vector<BadInput> badInputs() {
  const Encoding B = Encoding::Binary, T = Encoding::Text;
  return {
      {"NotBinary", B, "Object {\n", "bad.lws: offset 0", "not a binary block file"},
      {"WrongVersion", B, std::string("LWBK\0\0\0\2", 8), "offset 0", "unsupported version 2"},
      {"TruncatedBlockHeader", B, binaryFile("\x10NA"), "offset 8",
       "truncated block header: expected 9 bytes, found 3"},
      {"SizePastEnd", B, binaryFile(chunk("NAME", "").substr(0, 5) + u32be(100)), "offset 8",
       "block 'NAME' of 100 bytes runs past the end of the data (0 bytes left)"},
      {"SizePastParent", B,
       binaryFile(chunk("GRUP", chunk("ITEM", "").substr(0, 5) + u32be(50) + "\x01\x01", 0x11)),
       "offset 17",
       "block 'ITEM' of 50 bytes runs past the end of its parent block (2 bytes left)"},
      {"TruncatedValue", B, binaryFile(chunk("CONT", std::string("\x03\x00\x01", 3))), "offset 17",
       "expected a u32 value of 5 bytes, found only 3"},
      {"AbsurdStringLength", B, binaryFile(chunk("NAME", "\x06" + u32be(0xFFFFFFFF) + "ab")),
       "offset 17", "string of 4294967295 bytes runs past the end of its block (2 bytes left)"},
      {"TooDeep", B, deepBinary(65), "offset 584", "block 'DEEP' is nested deeper than 64 levels"},
      {"UnknownTag", B, binaryFile(chunk("NAME", "\x07")), "offset 17", "unknown item tag 0x07"},
      {"IdZero", B, binaryFile(chunk("\0\0\0\0", "")), "offset 8", "block id 0 is reserved"},
      {"ValueAtTopLevel", B, binaryFile("\x01\x05"), "offset 8",
       "expected a block, found a value outside any block"},
      {"LeafWithNested", B, binaryFile(chunk("GRUP", chunk("ITEM", ""))), "offset 17",
       "a leaf block holds a nested block"},

      {"UnterminatedString", T, "Name \"abc\nCount 1\n", "bad.lws:1",
       "unterminated string (expected a closing '\"' before the end of the line)"},
      {"UnknownEscape", T, "Name \"a\\qb\"\n", "bad.lws:1", "unknown escape in string"},
      {"StrayClosingBrace", T, "Count 1\n}\n", "bad.lws:2", "found '}' without an open block"},
      {"MissingClosingBrace", T, "Group {\n  Count 1\n", "bad.lws:3",
       "expected '}' to close block 'Group' opened on line 1, found the end of the input"},
      {"TooDeep", T, deepText(65), "bad.lws:65", "block 'Deep' is nested deeper than 64 levels"},
      {"ValueOutOfRangeForType", T, "Flags u8:1 u8:300\n", "bad.lws:1",
       "expected a u8 value after 'u8:', found '300'"},
      {"UnknownTypePrefix", T, "Flags x9:1\n", "bad.lws:1", "unknown value type 'x9'"},
      {"MalformedNumber", T, "Group {\n  Count 1.2.3\n}\n", "bad.lws:2",
       "expected a number, found '1.2.3'"},
      {"NumberOutOfRange", T, "Weight 1e999\n", "bad.lws:1", "expected a number, found '1e999'"},
      {"BareInfinity", T, "Weight -inf\n", "bad.lws:1", "expected a number, found '-inf'"},
      {"ValueOutsideBlock", T, "# values need a block\n42\n", "bad.lws:2",
       "expected a block token, found a value outside any block"},
      {"TextAfterOpeningBrace", T, "Group { 1\n}\n", "bad.lws:1",
       "expected the end of the line after '{', found '1'"},
      {"TextAfterClosingBrace", T, "Group {\n} Count\n", "bad.lws:2",
       "expected the end of the line after '}', found 'C'"},
      {"BraceOnItsOwnLine", T, "Group\n{\n}\n", "bad.lws:2", "found '{' at the start of a line"},
      {"BraceTouchingToken", T, "Group{\n}\n", "bad.lws:1",
       "expected a space or the end of the line after block 'Group', found '{'"},
      {"TokenAfterValues", T, "Group {\n  1 Count 2\n}\n", "bad.lws:2",
       "found a block token (blocks start on a new line)"},
      {"TokenWhereValueExpected", T, "Count 1 two\n", "bad.lws:1",
       "expected a value or '{', found 'two'"},
      {"ShortHexId", T, "$1234 1\n", "bad.lws:1", "expected 8 hex digits after '$'"},
      {"ControlByte", T, "Count \x01\n", "bad.lws:1", "expected a value, found byte 0x01"},
  };
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, DecoderNamesSourcePlaceAndExpectation) {
  const BadInput &c = GetParam();
  // The decoder either succeeds or returns an error with no blocks at all, never a partial tree.
  auto reader = makeReader(c.input, "bad.lws", c.encoding);
  Decoded decoded = decodeBlocks(*reader);
  EXPECT_FALSE(decoded.ok());
  EXPECT_TRUE(decoded.blocks.empty());
  // rfind at position 0 checks that the error starts with the source name.
  EXPECT_EQ(decoded.error.rfind("bad.lws", 0), 0u) << decoded.error;
  EXPECT_NE(decoded.error.find(c.where + ": "), std::string::npos) << decoded.error;
  EXPECT_NE(decoded.error.find(c.what), std::string::npos) << decoded.error;
}

// The load state meets the same faults while module code walks the input,
// and from then on reads nothing.
TEST_P(BadInputTest, LoadStateStopsAtTheFault) {
  const BadInput &c = GetParam();
  LoadState state(c.input, "bad.lws", c.encoding);
  Load load{state.record()};
  // A list that matches nothing, so find-block skips every remaining block at the current level.
  static const LWBlockIdent none[] = {{makeId("NONE"), "None"}, {0, nullptr}};
  // Enter every block and read every value, as a generic loader would.
  auto walk = [&](auto &self) -> void {
    // The guard caps each level at 1000 passes, so a read that keeps failing without consuming
    // anything cannot hang the test.
    for (int guard = 0; guard < 1000 && !state.failed(); ++guard) {
      uint32_t u;
      char s[8];
      uint8_t b;
      float f;
      double d;
      int16_t i;
      // Tries each value type once. A string read counts as success when it returns 0 or more,
      // since -1 means failure. Any success means something was consumed, so the loop tries again.
      if (load.u4(&u) + (load.str(s, sizeof s) >= 0) + load.u1(&b) + load.fp(&f) + load.dp(&d) +
              load.i2(&i) >
          0) {
        continue;
      }
      static const LWBlockIdent any[] = {
          {makeId("DEEP"), "Deep"}, {kGroup, "Group"}, {kName, "Name"},     {kCount, "Count"},
          {kFlags, "Flags"},        {kItem, "Item"},   {kWeight, "Weight"}, {0, nullptr}};
      // A zero from find means the level is exhausted or the input has failed; either way this
      // level is done.
      if (!load.find(any)) return;
      // The lambda passes itself so it can recurse into the block it just entered; end-block then
      // returns to this level.
      self(self);
      load.end();
    }
  };
  walk(walk);
  // Reaches faults lying after the last block the walk could enter.
  load.find(none);  // passes over whatever is left
  ASSERT_TRUE(state.failed()) << c.name;
  EXPECT_NE(state.lastError().find(c.what), std::string::npos) << state.lastError();
  uint32_t u = 0;
  char s[4] = "old";
  // Once failed, every read returns nothing, and a string read clears the buffer instead of
  // leaving "old".
  EXPECT_EQ(load.u4(&u), 0);
  EXPECT_EQ(load.str(s, sizeof s), -1);
  EXPECT_STREQ(s, "");
  EXPECT_EQ(load.find(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::ValuesIn(badInputs()),
                         [](const auto &info) {
                           // The encoding prefix keeps names unique: both lists hold a case named
                           // TooDeep, and gtest needs distinct names.
                           return std::string(info.param.encoding == Encoding::Binary ? "Binary"
                                                                                      : "Text") +
                                  info.param.name;
                         });

TEST(BadInput, GoodDataBeforeAFaultIsReadNormally) {
  LoadState state("Name \"ok\"\nCount 1 2 \"open\n", "partial.lws");
  Load load{state.record()};
  ASSERT_EQ(load.find(), kName);
  EXPECT_EQ(load.str(), "ok");
  load.end();
  ASSERT_EQ(load.find(), kCount);
  uint32_t values[3];
  // Two values come before the unterminated string, so a read of three returns 2 and records the
  // fault. The reader is still inside Count (depth 1), end-block still works, and only then does
  // find return 0.
  EXPECT_EQ(load.u4(values, 3), 2);
  EXPECT_EQ(state.lastError(),
            "partial.lws:2: unterminated string (expected a closing '\"' "
            "before the end of the line)");
  EXPECT_EQ(load.depth(), 1);
  load.end();
  EXPECT_EQ(load.find(), 0u);
}

TEST(BadInput, FilesAreNamedByTheirPath) {
  auto folder = std::filesystem::temp_directory_path();
  std::string missing = (folder / "tessaline-no-such-file.lws").string();
  LoadState absent = LoadState::fromFile(missing);
  // A file that cannot be opened fails at once, naming its full path; find returns 0.
  EXPECT_EQ(absent.lastError(), missing + ": cannot open the file for reading");
  EXPECT_EQ(Load{absent.record()}.find(), 0u);

  std::string path = (folder / "tessaline-bad-blocks.lws").string();
  std::ofstream(path, std::ios::binary) << "Group {\n  Count 1\n  }}\n";
  LoadState bad = LoadState::fromFile(path);
  Load load{bad.record()};
  ASSERT_EQ(load.find(), kGroup);
  load.end();
  std::filesystem::remove(path);
  EXPECT_EQ(bad.lastError(), path + ":3: expected the end of the line after '}', found '}'");
}

struct Misuse {
  const char *name;
  Encoding encoding;
  // Takes Save by value; it holds just the record pointer.
  void (*write)(Save s);
  std::string what;
};

class SaveStateMisuseTest : public ::testing::TestWithParam<Misuse> {};

TEST_P(SaveStateMisuseTest, FinishFailsWithTheReason) {
  const Misuse &c = GetParam();
  SaveState save(c.encoding);
  c.write(Save{save.record()});
  std::string bytes = "untouched";
  // A failed finish leaves the output string unchanged.
  EXPECT_FALSE(save.finish(bytes));
  EXPECT_EQ(bytes, "untouched");
  EXPECT_NE(save.lastError().find(c.what), std::string::npos) << save.lastError();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveStateMisuseTest,
    ::testing::Values(Misuse{"ValueOutsideBlock", Encoding::Text, [](Save s) { s.u4(1); },
                             "cannot write a u32 value outside any block"},
                      Misuse{"EndWithoutBegin", Encoding::Binary, [](Save s) { s.end(); },
                             "cannot end a block: none is open"},
                      Misuse{"BlockLeftOpen", Encoding::Text,
                             [](Save s) { s.begin(kName, "Name"); }, "1 block(s) still open"},
                      Misuse{"TooDeep", Encoding::Binary,
                             [](Save s) {
                               // The 65th begin goes past the 64-level limit that the load side
                               // also enforces.
                               for (int i = 0; i < 65; ++i) s.begin(kGroup, "Group");
                               for (int i = 0; i < 65; ++i) s.end();
                             },
                             "blocks nest at most 64 levels deep"},
                      Misuse{"NullText", Encoding::Text,
                             [](Save s) {
                               s.begin(kName, "Name");
                               s.str(nullptr);
                               s.end();
                             },
                             "writeStr called with a null pointer"},
                      Misuse{"NullIdent", Encoding::Text,
                             [](Save s) { s.r->beginBlk(s.r->writeData, nullptr, 1); },
                             "beginBlk called with a null pointer"},
                      Misuse{"IdZeroInBinary", Encoding::Binary,
                             [](Save s) {
                               // Id 0 is accepted in text, where blocks go by their token, but
                               // binary needs the four-character id.
                               s.begin(0, "Nameless");
                               s.end();
                             },
                             "block 'Nameless' has no four-character id"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SaveStateFile, WritesAFileThatLoadsBack) {
  auto folder = std::filesystem::temp_directory_path();
  for (Encoding encoding : {Encoding::Binary, Encoding::Text}) {
    // Both encodings are written to the same .lwb path, and the loaded state still reports the
    // encoding that was written, so loading goes by the file's content, not its extension.
    std::string path = (folder / "tessaline-save-state.lwb").string();
    SaveState save(encoding);
    Save s{save.record()};
    s.begin(kItemId, "ItemID");
    s.u4(12);
    s.end();
    ASSERT_TRUE(save.finishToFile(path)) << save.lastError();
    LoadState state = LoadState::fromFile(path);
    EXPECT_EQ(state.encoding(), encoding);
    Load load{state.record()};
    uint32_t id = 0;
    ASSERT_EQ(load.find(), kItemId);
    EXPECT_EQ(load.u4(&id), 1);
    EXPECT_EQ(id, 12u);
    std::filesystem::remove(path);
  }
  SaveState save(Encoding::Text);
  // The parent folder does not exist, and the error names that folder after the file path.
  std::string unwritable = (folder / "tessaline-no-such-folder" / "x.lws").string();
  EXPECT_FALSE(save.finishToFile(unwritable));
  EXPECT_EQ(save.lastError(), unwritable + ": cannot write the file: there is no folder " +
                                  (folder / "tessaline-no-such-folder").string());
}

}  // namespace
}  // namespace host::blocks
