// The pattern check beside a name pattern: what it flags, and that it
// flags nothing a user writes on purpose.
#include <gtest/gtest.h>

#include "selection/pattern_syntax.h"

namespace {

TEST(PatternSyntax, FlagsWhatCannotMatchWhatWasMeant) {
  const struct {
    const char *pattern;
    const char *warnings;
  } cases[] = {
      // Read as meant.
      {"wood*", ""},
      {"glass|chrome", ""},
      {"a\\*", ""},
      {"[a-c]x", ""},
      {"[\\]]", ""},
      {"[a\\-z]", ""},
      {"rim/gold?", ""},
      // Empty pattern and empty alternatives.
      {"", "the pattern is empty: it matches nothing"},
      {"a||b", "an empty alternative at 3 (\"||\" or a \"|\" at an end) matches nothing"},
      {"|a", "an empty alternative at 1 (\"||\" or a \"|\" at an end) matches nothing"},
      {"a|", "an empty alternative at 3 (\"||\" or a \"|\" at an end) matches nothing"},
      // A "\" with nothing to escape, also before a "|".
      {"abc\\", "the \"\\\" at 4 escapes nothing"},
      {"a\\|b", "the \"\\\" at 2 escapes nothing"},
      // Classes never closed, or with a range upside down.
      {"wood[", "the \"[\" at 5 is never closed by \"]\""},
      {"[ab|c]", "the \"[\" at 1 is never closed by \"]\""},
      {"[z-a]", "the range \"z-a\" at 2 runs backwards"},
      {"x[Z-a]", "the range \"Z-a\" at 3 runs backwards"},
      {"[a-z9-0]", "the range \"9-0\" at 5 runs backwards"},
      // Several at once, in the order met.
      {"[z-a]||b\\",
       "the range \"z-a\" at 2 runs backwards; an empty alternative at 7 (\"||\" or "
       "a \"|\" at an end) matches nothing; the \"\\\" at 9 escapes nothing"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(tessaline::patternWarnings(c.pattern), c.warnings) << "pattern: " << c.pattern;
  }
}

}  // namespace
