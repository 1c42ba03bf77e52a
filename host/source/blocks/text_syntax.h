// Lexical rules of the text encoding shared by its reader and writer.
#ifndef HOST_SOURCE_BLOCKS_TEXT_SYNTAX_H
#define HOST_SOURCE_BLOCKS_TEXT_SYNTAX_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/blocks/block.h"

namespace host::blocks::text {

inline bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}
inline bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
inline bool isIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
inline bool isIdentChar(char c) {
  return isIdentStart(c) || isDigit(c);
}
// Characters that end a number or a type-prefixed value.
inline bool endsWord(char c) {
  return isBlank(c) || c == '\n' || c == '#' || c == '{' || c == '}' || c == '"';
}

// The type named by a prefix ("u8" for `u8:1`); strings have none.
std::optional<ValueType> prefixType(std::string_view prefix);

// [+-]?[0-9]+ that fits 64 bits.
bool parseInteger(std::string_view text, int64_t &out);
// A decimal number as std::from_chars reads it, with an optional '+'; the
// whole text must be used and the value in range. Accepts nan and inf.
bool parseFloat(std::string_view text, float &out);
bool parseDouble(std::string_view text, double &out);

// Reads `text` as `type` (a number: u8, i16, u32, f32 or f64).
bool parseNumber(std::string_view text, ValueType type, Value &out);

// "'c'" for printable characters, "byte 0xHH" otherwise, "the end of the
// line" and "the end of the input" for those.
std::string describeChar(std::string_view text, size_t pos);

}  // namespace host::blocks::text

#endif
