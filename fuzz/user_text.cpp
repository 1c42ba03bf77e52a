// What artists type and scene files carry as text the module interprets:
// name patterns matched against names, and item comment lines with their
// values. Input: a pattern, a zero byte, a name; the whole input is also
// read as a comment line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "selection/match_pattern.h"
#include "surfacedata/comment_line.h"

namespace {
// Names and patterns reach the module through 1 KB text fields; longer
// inputs only slow the search down.
constexpr std::size_t kLongest = 512;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > kLongest) return 0;
  const std::string text(reinterpret_cast<const char *>(data), size);
  const std::size_t split = text.find('\0');
  const std::string pattern = text.substr(0, split);
  const std::string name = split == std::string::npos ? std::string() : text.substr(split + 1);
  tessaline::matchPattern(pattern, name);
  if (const auto setting = tessaline::parseCommentLine(text)) {
    tessaline::commentScalar(setting->value);
    tessaline::commentInteger(setting->value);
    tessaline::commentTriple(setting->value);
  }
  return 0;
}
