#include <array>
#include <string>

#include <gtest/gtest.h>

#include "surfacedata/comment_line.h"

namespace tessaline {
namespace {

struct LineCase {
  const char *line;
  bool isSetting;
  char type = 0;
  const char *name = "";
  const char *value = "";
  bool inherits = false;
};

class CommentLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommentLine, IsReadAsTheArtistWroteIt) {
  const LineCase &c = GetParam();
  const auto setting = parseCommentLine(c.line);
  ASSERT_EQ(setting.has_value(), c.isSetting) << "'" << c.line << "'";
  if (!setting) return;
  EXPECT_EQ(setting->typeLetter, c.type);
  EXPECT_EQ(setting->name, c.name);
  EXPECT_EQ(setting->value, c.value);
  EXPECT_EQ(setting->inherits, c.inherits);
}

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

TEST(CommentValues, ReadTheLongestNumberAtTheStart) {
  EXPECT_DOUBLE_EQ(commentScalar("0.5abc"), 0.5);
  EXPECT_DOUBLE_EQ(commentScalar(" 0.8"), 0.8);
  EXPECT_DOUBLE_EQ(commentScalar("-2e1"), -20.0);
  EXPECT_DOUBLE_EQ(commentScalar("x"), 0.0);
  EXPECT_EQ(commentInteger("12px"), 12);
  EXPECT_EQ(commentInteger("x"), 0);
  EXPECT_EQ(commentInteger("-7"), -7);
  using Triple = std::array<double, 3>;
  EXPECT_EQ(commentTriple("1,2"), (Triple{1, 2, 0}));
  EXPECT_EQ(commentTriple("1, 0.9 ,0.8,7"), (Triple{1, 0.9, 0.8}));
  EXPECT_EQ(commentTriple("a,2,b"), (Triple{0, 2, 0}));
  EXPECT_EQ(commentTriple(""), (Triple{0, 0, 0}));
}

}  // namespace
}  // namespace tessaline
