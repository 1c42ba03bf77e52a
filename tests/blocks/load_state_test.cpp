// The load and save state records as module code sees them, over both encodings.
#include <gtest/gtest.h>

#include <cstring>

#include "block_fixtures.h"
#include "host/blocks/load_state.h"
#include "host/blocks/save_state.h"

namespace host::blocks {
namespace {

using namespace testing;

inline constexpr LWID kOther = makeId("OTHR");

class LoadStateTest : public ::testing::TestWithParam<Encoding> {
 protected:
  // Writes through a save state record and reopens the result for loading.
  template <typename WriteFn>
  LoadState saveAndLoad(WriteFn write) {
    SaveState save(GetParam());
    write(Save{save.record()});
    std::string bytes;
    EXPECT_TRUE(save.finish(bytes)) << save.lastError();
    return LoadState(bytes, "saved");
  }
};

TEST_P(LoadStateTest, ReadsBackEveryValueType) {
  LoadState state = saveAndLoad([](Save s) {
    s.begin(kObject, "Object");
    s.u1(200);
    s.i2(-12345);
    s.u4(4000000000u);
    s.fp(0.25f);
    s.dp(-1e-300);
    s.str("tab\there");
    s.end();
  });
  EXPECT_EQ(state.record()->ioMode, GetParam() == Encoding::Binary ? LWIO_BINARY : LWIO_ASCII);
  Load load{state.record()};
  ASSERT_EQ(load.find(), kObject);
  uint8_t u1;
  int16_t i2;
  uint32_t u4;
  float fp;
  double dp;
  EXPECT_EQ(load.u1(&u1), 1);
  EXPECT_EQ(load.i2(&i2), 1);
  EXPECT_EQ(load.u4(&u4), 1);
  EXPECT_EQ(load.fp(&fp), 1);
  EXPECT_EQ(load.dp(&dp), 1);
  EXPECT_EQ(load.str(), "tab\there");
  EXPECT_EQ(u1, 200);
  EXPECT_EQ(i2, -12345);
  EXPECT_EQ(u4, 4000000000u);
  EXPECT_EQ(fp, 0.25f);
  EXPECT_EQ(dp, -1e-300);
  EXPECT_EQ(load.u4(&u4), 0);
  EXPECT_TRUE(state.mismatches().empty()) << "the end of a block is not a mismatch";
  load.end();
  EXPECT_EQ(load.find(), 0u);
  EXPECT_EQ(state.lastError(), "");
}

// A block the reader does not list goes whole, with its nested blocks, even
// when those carry ids the reader does list; its neighbours stay intact.
TEST_P(LoadStateTest, SkipsAnUnlistedBlockWhole) {
  LoadState state = saveAndLoad([](Save s) {
    s.begin(kName, "Name");
    s.str("first");
    s.end();
    s.begin(kOther, "Other");
    s.u4(1);
    s.begin(kName, "Name");
    s.str("nested");
    s.begin(kName, "Name");
    s.str("deeper");
    s.end();
    s.end();
    s.str("after");
    s.end();
    s.begin(kCount, "Count");
    s.u4(7);
    s.end();
  });
  Load load{state.record()};
  ASSERT_EQ(load.find(), kName);
  EXPECT_EQ(load.str(), "first");
  load.end();
  ASSERT_EQ(load.find(), kCount);
  EXPECT_EQ(load.depth(), 1);
  uint32_t count = 0;
  EXPECT_EQ(load.u4(&count), 1);
  EXPECT_EQ(count, 7u);
  load.end();
  EXPECT_EQ(load.find(), 0u);
  EXPECT_EQ(state.lastError(), "");
}

// find-block looks only at the current level and stays in it; end-block
// continues after the current block whatever was left unread.
TEST_P(LoadStateTest, FindStaysAtItsLevelAndEndLeavesPartlyReadBlocks) {
  LoadState state = saveAndLoad([](Save s) {
    s.begin(kGroup, "Group");
    s.u4(1);
    s.u4(2);
    s.begin(kItem, "Item");
    s.str("a");
    s.end();
    s.begin(kItem, "Item");
    s.str("b");
    s.end();
    s.end();
    s.begin(kItem, "Item");
    s.str("top");
    s.end();
  });
  Load load{state.record()};
  static const LWBlockIdent items[] = {{kItem, "Item"}, {0, nullptr}};
  ASSERT_EQ(load.find(), kGroup);
  ASSERT_EQ(load.find(items), kItem);  // passes over the group's values
  EXPECT_EQ(load.depth(), 2);
  load.end();  // "a" is left unread
  ASSERT_EQ(load.find(items), kItem);
  EXPECT_EQ(load.str(), "b");
  load.end();
  EXPECT_EQ(load.find(items), 0u);
  EXPECT_EQ(load.find(items), 0u);
  EXPECT_EQ(load.depth(), 1) << "find-block must not leave the group";
  load.end();
  ASSERT_EQ(load.find(items), kItem);
  EXPECT_EQ(load.str(), "top");
  load.end();
  load.end();  // at the top level: nothing to leave
  EXPECT_EQ(load.depth(), 0);
  EXPECT_EQ(load.find(items), 0u);
  EXPECT_EQ(state.lastError(), "");
}

TEST_P(LoadStateTest, ReadStringCopiesWhatFitsAndReturnsTheStoredLength) {
  struct Case {
    int max;
    const char *copied;
  } cases[] = {{1, ""}, {4, "abc"}, {6, "abcde"}, {7, "abcdef"}, {100, "abcdef"}};
  for (const Case &c : cases) {
    LoadState state = saveAndLoad([](Save s) {
      s.begin(kName, "Name");
      s.str("abcdef");
      s.end();
    });
    Load load{state.record()};
    ASSERT_EQ(load.find(), kName);
    char buffer[128];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(load.str(buffer, c.max), 6) << "max " << c.max;
    EXPECT_STREQ(buffer, c.copied) << "max " << c.max;
    EXPECT_EQ(buffer[c.max], 'X') << "wrote past max " << c.max;
  }
  LoadState state = saveAndLoad([](Save s) {
    s.begin(kName, "Name");
    s.str("abcdef");
    s.end();
  });
  Load load{state.record()};
  ASSERT_EQ(load.find(), kName);
  EXPECT_EQ(load.str(nullptr, 0), 6) << "a null buffer still consumes the string";
  char buffer[4] = "old";
  EXPECT_EQ(load.str(buffer, sizeof buffer), -1);
  EXPECT_STREQ(buffer, "") << "a failed read leaves an empty string, not stale text";
}

// A read of the wrong type is short, consumes nothing, and says where and what.
TEST_P(LoadStateTest, WrongTypeReadIsShortAndNoted) {
  LoadState state = saveAndLoad([](Save s) {
    s.begin(kFlags, "Flags");
    s.u1(5);
    s.u1(6);
    s.str("tail");
    s.end();
  });
  Load load{state.record()};
  ASSERT_EQ(load.find(), kFlags);
  char buffer[16];
  EXPECT_EQ(load.str(buffer, sizeof buffer), -1);
  float f;
  EXPECT_EQ(load.fp(&f), 0);
  uint8_t values[4] = {};
  EXPECT_EQ(load.u1(values, 4), 2);
  EXPECT_EQ(values[0], 5u);
  EXPECT_EQ(values[1], 6u);
  EXPECT_EQ(load.str(), "tail");
  ASSERT_EQ(state.mismatches().size(), 3u);
  EXPECT_NE(state.mismatches()[0].find("expected a string, found a u8 value"), std::string::npos)
      << state.mismatches()[0];
  EXPECT_NE(state.mismatches()[1].find("expected an f32 value, found a u8 value"),
            std::string::npos)
      << state.mismatches()[1];
  EXPECT_NE(state.mismatches()[2].find("expected a u8 value, found a string"), std::string::npos)
      << state.mismatches()[2];
  EXPECT_EQ(state.mismatches()[0].rfind("saved", 0), 0u) << "names the source";
  EXPECT_EQ(state.lastError(), "") << "a mismatch is not a fault of the input";
}

// Calls that module code might make with odd arguments must do nothing harmful.
TEST_P(LoadStateTest, OddArgumentsReadNothing) {
  LoadState state = saveAndLoad([](Save s) {
    s.begin(kCount, "Count");
    s.u4(5);
    s.end();
  });
  Load load{state.record()};
  EXPECT_EQ(load.find(nullptr), 0u);
  uint32_t v = 0;
  EXPECT_EQ(load.u4(&v), 0) << "no value outside a block";
  ASSERT_EQ(load.find(), kCount);
  EXPECT_EQ(load.u4(&v, 0), 0);
  EXPECT_EQ(load.u4(&v, -3), 0);
  EXPECT_EQ(load.u4(nullptr, 1), 0);
  EXPECT_EQ(load.u4(&v), 1);
}

INSTANTIATE_TEST_SUITE_P(Encodings, LoadStateTest,
                         ::testing::Values(Encoding::Binary, Encoding::Text), [](const auto &info) {
                           return info.param == Encoding::Binary ? "Binary" : "Text";
                         });

// A person writes bare numbers; each reads as any type that holds it.
TEST(TextLoadState, BareNumbersReadAsAnyTypeThatHoldsThem) {
  struct Case {
    const char *value;
    bool u1, i2, u4, fp, dp;
  } cases[] = {
      {"1", true, true, true, true, true},          {"300", false, true, true, true, true},
      {"-1", false, true, false, true, true},       {"70000", false, false, true, true, true},
      {"1.5", false, false, false, true, true},     {"1e39", false, false, false, false, true},
      {"u8:1", true, false, false, false, false},   {"f32:1", false, false, false, true, false},
      {"\"1\"", false, false, false, false, false},
  };
  for (const Case &c : cases) {
    // A fresh state per read: a failed read would leave the value for the next.
    auto reads = [&](auto read) {
      LoadState state(std::string("Count ") + c.value + "\n", "hand.txt");
      Load load{state.record()};
      EXPECT_EQ(load.find(), kCount);
      return read(load) == 1;
    };
    uint8_t u1;
    int16_t i2;
    uint32_t u4;
    float fp;
    double dp;
    EXPECT_EQ(reads([&](Load l) { return l.u1(&u1); }), c.u1) << c.value;
    EXPECT_EQ(reads([&](Load l) { return l.i2(&i2); }), c.i2) << c.value;
    EXPECT_EQ(reads([&](Load l) { return l.u4(&u4); }), c.u4) << c.value;
    EXPECT_EQ(reads([&](Load l) { return l.fp(&fp); }), c.fp) << c.value;
    EXPECT_EQ(reads([&](Load l) { return l.dp(&dp); }), c.dp) << c.value;
  }
  // The value read is the value written, not a rounding of it.
  LoadState state("Count 70000 0.1\n", "hand.txt");
  Load load{state.record()};
  ASSERT_EQ(load.find(), kCount);
  float values[2];
  ASSERT_EQ(load.fp(values, 2), 2);
  EXPECT_EQ(values[0], 70000.0f);
  EXPECT_EQ(values[1], 0.1f);
}

// Tokens resolve through the reader's list; a token that spells an id (as
// written when no table was at hand) finds that id too.
TEST(TextLoadState, FindsBlocksByTokenOrSpeltId) {
  LoadState state("ITID 3\nItemID 4\n$4954454D \"x\"\nItem \"y\"\n", "ids.txt");
  Load load{state.record()};
  uint32_t id;
  ASSERT_EQ(load.find(), kItemId);
  EXPECT_EQ(load.u4(&id), 1);
  EXPECT_EQ(id, 3u);
  load.end();
  ASSERT_EQ(load.find(), kItemId);
  EXPECT_EQ(load.u4(&id), 1);
  EXPECT_EQ(id, 4u);
  load.end();
  ASSERT_EQ(load.find(), kItem);
  EXPECT_EQ(load.str(), "x");
  load.end();
  ASSERT_EQ(load.find(), kItem);
  EXPECT_EQ(load.str(), "y");
  load.end();
  EXPECT_EQ(load.find(), 0u);
}

}  // namespace
}  // namespace host::blocks
