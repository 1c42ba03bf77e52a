#include <string>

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

}  // namespace
}  // namespace tessaline
