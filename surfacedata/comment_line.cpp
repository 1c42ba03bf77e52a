#include "surfacedata/comment_line.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <locale>
#include <system_error>

namespace tessaline {
namespace {

constexpr std::string_view kBlanks = " \t\r";

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t digitsFrom(std::string_view text, std::size_t at) {
  while (at < text.size() && isDigit(text[at])) ++at;
  return at;
}

// The longest number at the start of `text` after white space, as a stream
// would read it but without looking at the locale: sign, digits with at most
// one point, and an exponent only when digits follow its "e" ("1e" is 1).
// `allowFraction` is false for integers, which stop at the point.
struct NumberText {
  std::string_view digits;  // without a "+" sign, ready for from_chars
  bool negative = false;
  int scale = 0;  // decimal position of the leading digit, to tell overflow from underflow
};

std::optional<NumberText> numberPrefix(std::string_view text, bool allowFraction) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  const std::size_t begin = at;
  NumberText number;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    number.negative = text[at] == '-';
    ++at;
  }
  const std::size_t whole = at;
  at = digitsFrom(text, at);
  std::size_t digits = at - whole;
  std::size_t firstSignificant = whole;
  while (firstSignificant < at && text[firstSignificant] == '0') ++firstSignificant;
  number.scale = int(at - firstSignificant);
  if (allowFraction && at < text.size() && text[at] == '.') {
    const std::size_t fraction = at + 1;
    at = digitsFrom(text, fraction);
    digits += at - fraction;
    if (number.scale == 0) {
      std::size_t zeros = fraction;
      while (zeros < at && text[zeros] == '0') ++zeros;
      number.scale = -int(zeros - fraction);
    }
  }
  if (digits == 0) return std::nullopt;
  if (allowFraction && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent = at + 1;
    bool negativeExponent = false;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
      negativeExponent = text[exponent] == '-';
      ++exponent;
    }
    const std::size_t end = digitsFrom(text, exponent);
    if (end > exponent) {
      int magnitude = 0;  // capped: far beyond a double either way, only its sign matters
      for (std::size_t i = exponent; i < end; ++i) {
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), 1000000);
      }
      number.scale += negativeExponent ? -magnitude : magnitude;
      at = end;
    }
  }
  const std::size_t from = text[begin] == '+' ? begin + 1 : begin;
  number.digits = text.substr(from, at - from);
  return number;
}

}  // namespace

std::string_view trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::optional<CommentSetting> parseCommentLine(std::string_view line) {
  line = trimBlanks(line);
  CommentSetting setting;
  std::size_t marker = line.find('#');
  if (marker == std::string_view::npos) {
    marker = line.find('*');
    if (marker == std::string_view::npos) return std::nullopt;
    setting.inherits = true;
  }
  const std::size_t colon = line.find(':');
  const std::size_t equals = line.find('=');
  const std::size_t end = line.find(';');
  if (end == std::string_view::npos || !(marker < colon && colon < equals && equals < end)) {
    return std::nullopt;
  }
  const std::string_view type = trimBlanks(line.substr(marker + 1, colon - marker - 1));
  if (type.empty()) return std::nullopt;
  setting.typeLetter = std::tolower(type.front(), std::locale::classic());
  setting.name = trimBlanks(line.substr(colon + 1, equals - colon - 1));
  setting.value = line.substr(equals + 1, end - equals - 1);
  return setting;
}

double commentScalar(const std::string &text) {
  const std::optional<NumberText> number = numberPrefix(text, true);
  if (!number) return 0.0;
  double value = 0.0;
  const char *first = number->digits.data();
  const auto [end, error] = std::from_chars(first, first + number->digits.size(), value);
  if (error == std::errc::result_out_of_range) {
    // As a stream does: the largest value for a number too big, zero for one too small.
    value = number->scale > 0 ? std::numeric_limits<double>::max() : 0.0;
    return number->negative ? -value : value;
  }
  return value;
}

std::int32_t commentInteger(const std::string &text) {
  const std::optional<NumberText> number = numberPrefix(text, false);
  if (!number) return 0;
  std::int32_t value = 0;
  const char *first = number->digits.data();
  const auto [end, error] = std::from_chars(first, first + number->digits.size(), value);
  if (error == std::errc::result_out_of_range) {
    return number->negative ? std::numeric_limits<std::int32_t>::min()
                            : std::numeric_limits<std::int32_t>::max();
  }
  return value;
}

std::array<double, 3> commentTriple(const std::string &text) {
  std::array<double, 3> triple{0.0, 0.0, 0.0};
  std::size_t start = 0;
  for (double &part : triple) {
    if (start > text.size()) break;
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    part = commentScalar(text.substr(start, comma - start));
    start = comma + 1;
  }
  return triple;
}

}  // namespace tessaline
