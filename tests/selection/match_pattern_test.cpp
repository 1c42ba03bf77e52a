#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "selection/match_pattern.h"

namespace tessaline {
namespace {

struct Case {
  const char *pattern;
  const char *name;
  bool matches;
};

class MatchPattern : public ::testing::TestWithParam<Case> {};

TEST_P(MatchPattern, DecidesLikeTheRule) {
  const Case &c = GetParam();
  EXPECT_EQ(matchPattern(c.pattern, c.name), c.matches)
      << "pattern '" << c.pattern << "', name '" << c.name << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, MatchPattern,
    ::testing::Values(
        // Whole names, case-insensitive.
        Case{"metal", "metal", true}, Case{"Metal", "METAL", true}, Case{"metal", "metals", false},
        Case{"metals", "metal", false},
        // A star takes one character or more.
        Case{"metal*", "Metal_01", true}, Case{"metal*", "metalX", true},
        Case{"metal*", "metal", false}, Case{"*", "x", true}, Case{"*", "", false},
        Case{"*_01", "Metal_01", true}, Case{"*_01", "_01", false}, Case{"m*l", "metal", true},
        Case{"m*l*l", "mllxl", true}, Case{"*a*", "a", false},
        // A question mark takes exactly one.
        Case{"?", "a", true}, Case{"?", "ab", false}, Case{"??", "a", false},
        // Alternatives, empty ones skipped; a pattern of nothing matches nothing.
        Case{"glass|chrome", "chrome", true}, Case{"glass|chrome", "glass", true},
        Case{"glass|chrome", "glasschrome", false}, Case{"||glass|", "glass", true},
        Case{"", "", false}, Case{"|", "", false}, Case{"", "a", false},
        // Classes: ranges, a leading dash, escapes, capitals lowered, no negation.
        Case{"[a-c]?", "b1", true}, Case{"[a-c]?", "d1", false}, Case{"[A-C]x", "bX", true},
        Case{"[-a]", "-", true}, Case{"[a-]", "a", false}, Case{"[c-a]", "b", false},
        Case{"[c-a]", "c", false}, Case{"[xc-a]", "x", true}, Case{"[a-c-e]", "d", true},
        Case{"[\\]]", "]", true}, Case{"[a\\-z]", "-", true}, Case{"[a\\-z]", "m", false},
        // The class is a set: a range replaces the character before its "-", wherever
        // that character was added, and repeats change nothing.
        Case{"[ax-c-x]", "a", true}, Case{"[ax-c-x]", "x", true}, Case{"[ax-c-x]", "b", false},
        Case{"[bx-a-a]", "b", true}, Case{"[bx-a-a]", "a", true}, Case{"[bx-a-a]", "x", false},
        Case{"[cc-a]", "c", false}, Case{"[a-cb-a]", "b", false}, Case{"[a-cb-a]", "c", true},
        Case{"[aa]", "a", true}, Case{"[!a]", "!", true}, Case{"[^a]", "b", false},
        Case{"[]", "a", false},
        // An unclosed class or a trailing escape fails the alternative.
        Case{"[abc", "a", false}, Case{"[abc|b", "b", true}, Case{"[a\\", "a", false},
        Case{"a\\", "a", false},
        // An escaped character is literal.
        Case{"a\\*", "a*", true}, Case{"a\\*", "ab", false}, Case{"\\?", "?", true},
        Case{"\\?", "x", false}, Case{"\\[x]", "[x]", true}));

TEST(MatchPattern, LeavesTheCallersStringsAlone) {
  std::string pattern = "METAL*", name = "Metal_01";
  EXPECT_TRUE(matchPattern(pattern, name));
  EXPECT_EQ(pattern, "METAL*");
  EXPECT_EQ(name, "Metal_01");
}

// Stars that can split a long name in very many ways must not take the
// time of trying every split: a scene could hold such a pattern.
TEST(MatchPattern, ManyStarsOnALongNameAnswerAtOnce) {
  const std::string name(300, 'a');
  EXPECT_FALSE(matchPattern("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", name));
  EXPECT_TRUE(matchPattern("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a", name));
}

// The rule, read literally: each star tries every split (remembering what
// each pair of positions gave, so that long cases finish). Obviously right;
// the matcher must agree with it.
class EverySplit {
 public:
  EverySplit(std::string_view pattern, std::string_view name)
      : pattern_(pattern), name_(name), known_((pattern.size() + 1) * (name.size() + 1), -1) {}
  bool matches() { return from(0, 0); }

 private:
  bool from(std::size_t p, std::size_t t) {
    std::int8_t &known = known_[p * (name_.size() + 1) + t];
    if (known < 0) known = decide(p, t) ? 1 : 0;
    return known == 1;
  }
  bool decide(std::size_t p, std::size_t t) {
    if (p == pattern_.size()) return t == name_.size();
    if (t == name_.size()) return false;
    const char c = pattern_[p], n = name_[t];
    if (c == '*') {
      for (std::size_t rest = t + 1; rest <= name_.size(); ++rest) {
        if (from(p + 1, rest)) return true;
      }
      return false;
    }
    if (c == '\\') return p + 1 < pattern_.size() && pattern_[p + 1] == n && from(p + 2, t + 1);
    // Classes are the matcher's own business; here only "[ab]" appears.
    if (c == '[') return (n == 'a' || n == 'b') && from(p + 4, t + 1);
    return (c == '?' || c == n) && from(p + 1, t + 1);
  }

  std::string_view pattern_, name_;
  std::vector<std::int8_t> known_;
};

// Random patterns over a small alphabet, so that stars, question marks and
// literals overlap in every way: most short, on names of up to 7
// characters; every tenth up to 80 steps (states past one machine word) on
// names of up to 89.
TEST(MatchPattern, AgreesWithTryingEverySplit) {
  const char *pieces[] = {"a", "b", "*", "?", "[ab]", "\\*", "*"};
  std::mt19937 random(15);
  for (int round = 0; round < 3000; ++round) {
    std::string pattern;
    const int length = 1 + int(random() % (round % 10 == 0 ? 80 : 6));
    for (int i = 0; i < length; ++i) pattern += pieces[random() % 7];
    std::string name;
    const int nameLength = int(random() % (length > 6 ? 90 : 8));
    for (int i = 0; i < nameLength; ++i) name += "ab*"[random() % 3];
    EXPECT_EQ(matchPattern(pattern, name), EverySplit(pattern, name).matches())
        << "pattern '" << pattern << "', name '" << name << "'";
  }
}

}  // namespace
}  // namespace tessaline
