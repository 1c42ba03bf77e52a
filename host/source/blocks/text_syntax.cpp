/*
 * Parses the text form's number syntax without depending on the locale. Type prefixes map to
 * ValueTypes. Integers may only be an optional sign and decimal digits, and floats go through
 * std::from_chars. parseNumber narrows a value into the requested type with range checks, and
 * describeChar renders one character for error messages.
 */
#include "text_syntax.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace host::blocks::text {

std::optional<ValueType> prefixType(std::string_view prefix) {
  if (prefix == "u8") return ValueType::U1;
  if (prefix == "i16") return ValueType::I2;
  if (prefix == "u32") return ValueType::U4;
  if (prefix == "f32") return ValueType::FP;
  if (prefix == "f64") return ValueType::DP;
  return std::nullopt;
}

namespace {

// std::from_chars takes no '+'; one is allowed here before a digit or point.
std::string_view withoutPlus(std::string_view text) {
  // A single '+' is dropped only before something other than a sign. So "++1" and "+-1" still
  // fail, and a lone "+" is kept and fails.
  if (text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

template <typename Float>
bool parseFloating(std::string_view text, Float &out) {
  text = withoutPlus(text);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be consumed, so "1.5x" fails.
  return ec == std::errc() && end == text.data() + text.size();
}

template <typename Int>
bool narrow(std::string_view text, Value &out) {
  int64_t wide;
  if (!parseInteger(text, wide)) return false;
  // The range is checked in int64_t: "256" fails as u8 and "-1" fails as u32.
  if (wide < std::numeric_limits<Int>::min() || wide > std::numeric_limits<Int>::max()) {
    return false;
  }
  out = static_cast<Int>(wide);
  return true;
}

}  // namespace

bool parseInteger(std::string_view text, int64_t &out) {
  text = withoutPlus(text);
  // At least one digit must follow an optional '-', and every later character must be a decimal
  // digit. from_chars then reports anything past the int64_t range as an error.
  size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  if (digits == text.size()) return false;
  for (size_t i = digits; i < text.size(); ++i) {
    if (!isDigit(text[i])) return false;
  }
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool parseFloat(std::string_view text, float &out) {
  return parseFloating(text, out);
}
bool parseDouble(std::string_view text, double &out) {
  return parseFloating(text, out);
}

bool parseNumber(std::string_view text, ValueType type, Value &out) {
  switch (type) {
    case ValueType::U1:
      return narrow<uint8_t>(text, out);
    case ValueType::I2:
      return narrow<int16_t>(text, out);
    case ValueType::U4:
      return narrow<uint32_t>(text, out);
    case ValueType::FP: {
      float f;
      if (!parseFloat(text, f)) return false;
      out = f;
      return true;
    }
    case ValueType::DP: {
      double d;
      if (!parseDouble(text, d)) return false;
      out = d;
      return true;
    }
    // A string never parses as a number.
    case ValueType::Str:
      return false;
  }
  return false;
}

std::string describeChar(std::string_view text, size_t pos) {
  if (pos >= text.size()) return "the end of the input";
  unsigned char c = static_cast<unsigned char>(text[pos]);
  if (c == '\n') return "the end of the line";
  // Printable ASCII is quoted. Any other byte is shown in hex, so a tab gives "byte 0x09".
  if (c >= 0x20 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
  char hex[16];
  std::snprintf(hex, sizeof hex, "byte 0x%02X", c);
  return hex;
}

}  // namespace host::blocks::text
