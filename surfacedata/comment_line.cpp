#include "surfacedata/comment_line.h"

#include <locale>
#include <sstream>

namespace tessaline {
namespace {

constexpr std::string_view kBlanks = " \t\r";

template <class Number>
Number readNumber(const std::string &text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());  // a comment reads the same in every locale
  Number value{};
  in >> value;  // leaves 0 when the text does not begin with a number
  return value;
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
  return readNumber<double>(text);
}

std::int32_t commentInteger(const std::string &text) {
  return readNumber<std::int32_t>(text);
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
