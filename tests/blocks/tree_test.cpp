// Whole documents through both encodings: what goes in comes back out.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "block_fixtures.h"
#include "host/blocks/tree.h"

namespace host::blocks {
namespace {

using namespace testing;

std::string encode(const std::vector<Block> &blocks, Encoding encoding) {
  std::string bytes;
  std::string error = encodeBlocks(blocks, encoding, bytes);
  EXPECT_EQ(error, "");
  return bytes;
}

std::vector<Block> decode(const std::string &bytes, const Vocabulary &vocabulary = {}) {
  Decoded decoded = decodeBlocks(bytes, "test", vocabulary);
  EXPECT_EQ(decoded.error, "");
  return decoded.blocks;
}

TEST(BlockTree, EveryValueTypeSurvivesBinaryThenText) {
  Vocabulary vocabulary = sampleVocabulary();
  std::vector<Block> fromBinary = decode(encode(sampleBlocks(), Encoding::Binary), vocabulary);
  EXPECT_EQ(fromBinary, sampleBlocks());
  std::vector<Block> fromText = decode(encode(fromBinary, Encoding::Text), vocabulary);
  EXPECT_EQ(fromText, sampleBlocks());
}

// Without a table, blocks are named by their ids' four characters: the ids
// survive a trip through text, so the binary file comes back byte for byte.
TEST(BlockTree, BinaryThroughTextWithoutTableKeepsEveryByte) {
  std::string binary = encode(sampleBlocks(), Encoding::Binary);
  std::string text = encode(decode(binary), Encoding::Text);
  EXPECT_NE(text.find("OBJT {"), std::string::npos) << text;
  EXPECT_EQ(encode(decode(text), Encoding::Binary), binary);
}

// The writer's own layout, spelt out: converting it to binary and back must
// give the same text.
TEST(BlockTree, TextThroughBinaryGivesTheSameText) {
  const std::string text =
      "Object {\n"
      "  Name \"Cube \\\"one\\\"\\\\\\n\\tx\\x01\\x7F caf\xC3\xA9\"\n"
      "  Flags u8:0 u8:1 u8:255\n"
      "  Offset i16:-32768 i16:-1 i16:0 i16:32767\n"
      "  Count 0 4294967295\n"
      "  Scale f32:0.1 f32:-0 f32:1e-45 f32:3.4028235e+38 f32:-3.4028235e+38 f32:inf f32:nan "
      "f32:3\n"
      "  Weight 0.1 -0.0 5e-324 1e+300 3.0 f64:-inf f64:nan -40000.0\n"
      "  Group 1 {\n"
      "    Item \"light\"\n"
      "    \"after nested\"\n"
      "    Group {\n"
      "      ItemID 7\n"
      "    }\n"
      "  }\n"
      "  Empty\n"
      "}\n"
      "ItemID 42 \"\"\n";
  Vocabulary vocabulary = sampleVocabulary();
  std::vector<Block> blocks = decode(text, vocabulary);
  EXPECT_EQ(blocks, sampleBlocks());
  std::string binary = encode(blocks, Encoding::Binary);
  EXPECT_EQ(encode(decode(binary, vocabulary), Encoding::Text), text);
}

// What a person may write: comments, blank lines, CRLF, a byte order mark,
// indentation of any kind, bare numbers, an id instead of a token.
TEST(BlockTree, ReadsHandWrittenText) {
  const std::string text =
      "\xEF\xBB\xBF# scene fragment\r\n"
      "\r\n"
      "Object {   # the first object\r\n"
      "\tName \"Cube\"\r\n"
      "      Count +3 4 # two of them\r\n"
      "  $57474854 1.5 -2 -70000 1e3\r\n"
      "}\r\n"
      "ITID 9\n";
  Block expected(
      kObject, "Object",
      {Block(kName, "Name", {"Cube"}), Block(kCount, "Count", {uint32_t{3}, uint32_t{4}}),
       Block(kWeight, "Weight", {1.5, int16_t{-2}, -70000.0, 1000.0})});
  EXPECT_EQ(decode(text, sampleVocabulary()),
            (std::vector<Block>{expected, Block(kItemId, "ITID", {uint32_t{9}})}));
}

TEST(BlockTree, BareNumbersTakeTheirNaturalType) {
  struct Case {
    const char *text;
    Value expected;
  } cases[] = {
      {"0", uint32_t{0}},
      {"4294967295", uint32_t{4294967295u}},
      {"4294967296", 4294967296.0},
      {"-1", int16_t{-1}},
      {"-32768", int16_t{-32768}},
      {"-32769", -32769.0},
      {"-0", uint32_t{0}},
      {"2.5", 2.5},
      {".5", 0.5},
      {"-1e-3", -0.001},
      {"99999999999999999999", 1e20},
  };
  for (const Case &c : cases) {
    Decoded decoded = decodeBlocks(std::string("V ") + c.text + "\n", "bare");
    ASSERT_TRUE(decoded.ok()) << c.text << ": " << decoded.error;
    ASSERT_EQ(decoded.blocks.size(), 1u);
    EXPECT_TRUE(sameValue(decoded.blocks[0].items.at(0).value(), c.expected)) << c.text;
  }
}

// The module sets the user's locale at startup; a decimal comma must not leak
// into the files or the parsing.
TEST(BlockTree, TextIgnoresTheCLocale) {
  std::string previous = std::setlocale(LC_ALL, nullptr);
  const char *names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German_Germany.1252"};
  const char *found = nullptr;
  for (const char *name : names) {
    if (std::setlocale(LC_ALL, name)) {
      found = name;
      break;
    }
  }
  if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
  std::string text = encode({Block(kScale, "Scale", {0.5f, 2.25})}, Encoding::Text);
  std::vector<Block> back = decode("Scale f32:0.5 2.25\n", sampleVocabulary());
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(text, "Scale f32:0.5 2.25\n");
  EXPECT_EQ(back, (std::vector<Block>{Block(kScale, "Scale", {0.5f, 2.25})}));
}

TEST(BlockTree, BlocksWithoutAnIdCannotBeWrittenInBinary) {
  std::vector<Block> blocks = decode("LongToken 1\n");
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].id, 0u);
  std::string bytes;
  EXPECT_NE(
      encodeBlocks(blocks, Encoding::Binary, bytes).find("'LongToken' has no four-character id"),
      std::string::npos);
  EXPECT_EQ(encode(blocks, Encoding::Text), "LongToken 1\n");
}

}  // namespace
}  // namespace host::blocks
