#ifndef TESSALINE_SURFACEDATA_COMMENT_LINE_H
#define TESSALINE_SURFACEDATA_COMMENT_LINE_H

// Reading the values artists write into item comments.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaline {

// One value an artist wrote into an item's comment, e.g. "#s:gloss=0.8;"
// (a scalar named gloss) or "*c:tint=1,0.9,0.8;" (a colour that the item's
// descendants inherit).
struct CommentSetting {
  char typeLetter = 0;  // the type's first character, lower case: s, i, v, c, ...
  std::string name;     // trimmed
  std::string value;    // as written, not trimmed
  bool inherits = false;
};

// The setting a comment line holds: marker ("#", else "*" for an inheriting
// one), type, ":", name, "=", value, ";", with spaces, tabs and carriage
// returns around the line and around type and name ignored. A line that
// lacks a part, or whose parts stand in another order, holds none.
std::optional<CommentSetting> parseCommentLine(std::string_view line);

// Spaces, tabs and carriage returns off both ends.
std::string_view trimBlanks(std::string_view text);

// Value texts, read as a stream reads numbers but the same in every locale:
// leading white space skipped, the longest numeric prefix taken ("0.5abc" is
// 0.5, "1e" is 1, an integer stops at the point); a text that does not begin
// with a number is 0, one out of range the nearest value that fits. A triple takes up to three
// comma-separated parts, 0 for a missing or unreadable one ("1,2" is (1, 2, 0)).
double commentScalar(const std::string &text);
std::int32_t commentInteger(const std::string &text);
std::array<double, 3> commentTriple(const std::string &text);

}  // namespace tessaline

#endif
