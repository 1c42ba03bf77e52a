/*
 * Checks how an artist's comment line is read as a typed setting, and how the lenient number
 * readers read a setting's value. One parameterised suite passes each line to parseCommentLine and
 * compares the type letter, name, value and inherit flag, or expects no setting at all. A second
 * suite passes texts to commentScalar. Plain tests cover commentInteger, commentTriple and
 * commentScalar's indifference to the C locale.
 */
#include <array>
#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "surfacedata/comment_line.h"

namespace tessaline {
namespace {

// One line and the setting it must give. Cases that are not settings fill only the first two
// fields, and the defaults of the others are never compared.
struct LineCase {
  const char *line;
  bool isSetting;
  char type = 0;
  const char *name = "";
  const char *value = "";
  // Expected true only for the "*c:tint" case, the one line that starts with "*" and has no "#"
  // after it.
  bool inherits = false;
};

// The fixture adds nothing of its own; it only makes LineCase the parameter type.
class CommentLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommentLine, IsReadAsTheArtistWroteIt) {
  const LineCase &c = GetParam();
  const auto setting = parseCommentLine(c.line);
  // ASSERT ends the case on a mismatch, so the "->" reads below never touch an empty result. The
  // streamed text puts the failing line in the report.
  ASSERT_EQ(setting.has_value(), c.isSetting) << "'" << c.line << "'";
  // A case that expects no setting has no fields left to compare.
  if (!setting) return;
  EXPECT_EQ(setting->typeLetter, c.type);
  EXPECT_EQ(setting->name, c.name);
  // The value is compared exactly as stored, so the padded case must keep the leading blank of "
  // 0.8".
  EXPECT_EQ(setting->value, c.value);
  EXPECT_EQ(setting->inherits, c.inherits);
}

// Each case becomes its own test instance. The last seven cases are all refused: "#s:gloss 0.8;"
// has no "=", "#s:gloss=0.8" has no closing ";", "#:gloss=0.8;" has no type letter, and "a;b=c:#s"
// has every mark but in the wrong order.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommentLine,
    ::testing::Values(LineCase{"#s:gloss=0.8;", true, 's', "gloss", "0.8"},
                      LineCase{"*c:tint=1,0.9,0.8;", true, 'c', "tint", "1,0.9,0.8", true},
                      // Blanks around the line, the type and the name go; the value keeps its own.
                      LineCase{" \t# s : gloss = 0.8;\r", true, 's', "gloss", " 0.8"},
                      // Only the type's first letter counts, in either case.
                      LineCase{"#Scalar:gloss=1;", true, 's', "gloss", "1"},
                      LineCase{"#sc:gloss=1;", true, 's', "gloss", "1"},
                      // "#" is the marker wherever a "*" stands.
                      LineCase{"*#s:gloss=1;", true, 's', "gloss", "1", false},
                      // Anything after the first ";" is ignored.
                      LineCase{"#i:count=3; and a remark;", true, 'i', "count", "3"},
                      // Not settings: a part missing, or the parts in another order.
                      LineCase{"s:gloss=0.8;", false}, LineCase{"#s gloss=0.8;", false},
                      LineCase{"#s:gloss 0.8;", false}, LineCase{"#s:gloss=0.8", false},
                      LineCase{"#:gloss=0.8;", false}, LineCase{"a;b=c:#s", false},
                      LineCase{"", false}));

// A text and the exact double that commentScalar must return. EXPECT_EQ compares bit for bit, so
// "4e-1x" must give the same double as the literal 0.4.
struct ScalarCase {
  const char *text;
  double value;
};

class CommentScalar : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(CommentScalar, TakesTheLongestNumberAtTheStart) {
  EXPECT_EQ(commentScalar(GetParam().text), GetParam().value) << "'" << GetParam().text << "'";
}

// A comma ends the number, so "1,5" gives 1. Text with no leading digits gives 0, as with "x", "-"
// and ".". A hex prefix and "inf" are not read, so each gives 0. Overflow saturates to plus or
// minus the largest double instead of infinity.
INSTANTIATE_TEST_SUITE_P(
    Texts, CommentScalar,
    ::testing::Values(ScalarCase{"0.5abc", 0.5}, ScalarCase{" 0.8", 0.8}, ScalarCase{"-2e1", -20.0},
                      ScalarCase{"x", 0.0}, ScalarCase{"", 0.0}, ScalarCase{"-", 0.0},
                      ScalarCase{".", 0.0}, ScalarCase{"+.5", 0.5}, ScalarCase{"5.", 5.0},
                      ScalarCase{"\t\n 3", 3.0}, ScalarCase{"1,5", 1.0},
                      // An exponent without digits is not part of the number.
                      ScalarCase{"1e", 1.0}, ScalarCase{"2.5e+", 2.5}, ScalarCase{"3E-x", 3.0},
                      ScalarCase{"4e-1x", 0.4}, ScalarCase{"e5", 0.0},
                      // Out of range: the largest value, or zero, with the sign kept.
                      ScalarCase{"1e999", std::numeric_limits<double>::max()},
                      ScalarCase{"-1e99999999999", -std::numeric_limits<double>::max()},
                      ScalarCase{"1e-999", 0.0}, ScalarCase{"0.000001e-400", 0.0},
                      ScalarCase{"0x10", 0.0}, ScalarCase{"inf", 0.0}));

TEST(CommentValues, IgnoreTheLocale) {
  // A null name only queries the current locale. The result is copied into a string because the
  // next setlocale call may overwrite the buffer it points to.
  const char *previous = std::setlocale(LC_ALL, nullptr);
  // If the query returns null, "C" is restored at the end instead.
  const std::string saved = previous ? previous : "C";
  // A locale whose decimal separator is a comma, where one is installed.
  for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "German_Germany.1252"}) {
    // Stops at the first name the system accepts. If none is installed, the locale stays unchanged
    // and the checks below still run, but they then prove nothing about commas.
    if (std::setlocale(LC_ALL, name)) break;
  }
  // Under a comma-decimal locale, a locale-aware reader would stop at "." and return 2. Expecting
  // 2.5 shows the dot is always read.
  EXPECT_EQ(commentScalar("2.5"), 2.5);
  EXPECT_EQ(commentScalar("1e"), 1.0);
  // Restores the saved locale so later tests are unaffected. A failed EXPECT does not return
  // early, so this line is reached even when a check above fails.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(CommentValues, ReadTheLongestNumberAtTheStart) {
  EXPECT_EQ(commentInteger("12px"), 12);
  EXPECT_EQ(commentInteger("x"), 0);
  EXPECT_EQ(commentInteger("-7"), -7);
  EXPECT_EQ(commentInteger("+7"), 7);
  // The leading blank is skipped and reading stops at ".", so 2.9 is cut to 2, not rounded to 3.
  EXPECT_EQ(commentInteger(" 2.9"), 2);
  // Integers take no exponent, so reading stops at "e".
  EXPECT_EQ(commentInteger("3e2"), 3);
  // Eleven digits exceed 2147483647, so the result clamps to the int32 limit instead of wrapping;
  // the negative case clamps to the minimum.
  EXPECT_EQ(commentInteger("99999999999"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(commentInteger("-99999999999"), std::numeric_limits<std::int32_t>::min());
  using Triple = std::array<double, 3>;
  // The first component reads "1e" as 1, the comma moves on to the second component, and the
  // missing third component is 0.
  EXPECT_EQ(commentTriple("1e,2"), (Triple{1, 2, 0}));
  EXPECT_EQ(commentTriple("1,2"), (Triple{1, 2, 0}));
  // Blanks around components are allowed, and a fourth component, here 7, is dropped.
  EXPECT_EQ(commentTriple("1, 0.9 ,0.8,7"), (Triple{1, 0.9, 0.8}));
  // An unreadable component gives 0 in its own slot without shifting the others.
  EXPECT_EQ(commentTriple("a,2,b"), (Triple{0, 2, 0}));
  EXPECT_EQ(commentTriple(""), (Triple{0, 0, 0}));
}

}  // namespace
}  // namespace tessaline
