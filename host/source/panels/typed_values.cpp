/*
 * Turns text typed by a user into a Value of the type a panel control holds. An Integer control
 * takes a C-style integer literal or, for choices, an entry name. The name is matched as shown,
 * without markup, or by its last column. Float controls use strtod, colours take "R,G,B", and
 * strings pass through unchanged. Markup in entry names is \x03 followed by a bracketed
 * instruction, which withoutMarkup removes.
 */
#include "host/panels/typed_values.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "host/panels/hints.h"

namespace host::panels {
namespace {

constexpr char kMarkup = '\x03';

bool parseInteger(const std::string &text, int &out) {
  // Leading whitespace is refused because strtol would skip it. Base 0 reads "0x10" as 16 and
  // "010" as 8.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char *end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 0);
  // Any trailing character fails the parse: for "12abc", end points at 'a'. Overflow and values
  // outside the 32-bit range fail too.
  if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int>(value);
  return true;
}

bool parseNumber(const std::string &text, double &out) {
  // Same whitespace rule as parseInteger, and anything strtod reads counts as long as nothing
  // trails; an out-of-range result sets errno and fails.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char *end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && *end == '\0';
}

// The text after the last markup instruction: the name a list shows in its
// column ("[User]\x03(a:32)Studio Look" -> "Studio Look").
std::string lastColumn(const std::string &text) {
  const auto markup = text.rfind(kMarkup);
  if (markup == std::string::npos) return text;
  const auto close = text.find(')', markup);
  // Without a ')' after the last markup character, the whole text is kept.
  return close == std::string::npos ? text : text.substr(close + 1);
}

std::string quoted(const std::string &text) {
  return "\"" + text + "\"";
}

// The entry `text` names: the one shown so (with or without its markup), or
// else the only one whose last column reads so. Throws std::invalid_argument
// when the last column fits several ("[User]Look" and "[Content]Look"): the
// user must say which.
std::optional<int> findChoice(const std::vector<std::string> &choices, std::uint32_t id,
                              const std::string &text) {
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // An exact or markup-free match wins before any last-column match, so the whole entry text is
    // never ambiguous.
    if (choices[i] == text || withoutMarkup(choices[i]) == text) return static_cast<int>(i);
  }
  std::vector<std::size_t> fits;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (lastColumn(choices[i]) == text) fits.push_back(i);
  }
  // No match at all gives nullopt, leaving the caller to report what was expected.
  if (fits.empty()) return std::nullopt;
  if (fits.size() == 1) return static_cast<int>(fits.front());
  std::string listed;
  for (std::size_t i : fits)
    listed += (listed.empty() ? "" : ", ") + quoted(withoutMarkup(choices[i]));
  throw std::invalid_argument(quoted(text) + " for " + hexWord(id) + " fits " +
                              std::to_string(fits.size()) + " entries: " + listed +
                              " (expected the whole entry, e.g. " +
                              quoted(withoutMarkup(choices[fits.front()])) + ")");
}

}  // namespace

std::string withoutMarkup(const std::string &text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a \x03 directly followed by '(' with a ')' later on is removed. A lone \x03 or an
    // unclosed one stays: "[User]\x03(a:32)Studio Look" gives "[User]Studio Look".
    if (text[i] == kMarkup && i + 1 < text.size() && text[i + 1] == '(') {
      const auto close = text.find(')', i);
      if (close != std::string::npos) {
        i = close;
        continue;
      }
    }
    plain += text[i];
  }
  return plain;
}

Value parseTypedValue(const XPanel &panel, std::uint32_t id, const std::string &text) {
  const XControl *control = panel.control(id);
  if (!control) throw std::invalid_argument("the panel has no control " + hexWord(id));
  switch (control->valueType) {
    case ValueType::Integer: {
      int number = 0;
      // Text that reads as an integer is taken as a number, even when a choice entry shows the
      // same text.
      if (parseInteger(text, number)) return number;
      const std::vector<std::string> choices = panel.choices(id);
      // findChoice throws when a last column matches several entries, and that error passes
      // through unchanged.
      if (const std::optional<int> chosen = findChoice(choices, id, text)) return *chosen;
      std::string expected = "an integer";
      if (!choices.empty()) {
        expected += " or one of";
        // The error lists every entry without its markup.
        for (const std::string &choice : choices) expected += " " + quoted(withoutMarkup(choice));
      }
      throw std::invalid_argument(quoted(text) + " for " + hexWord(id) + ": expected " + expected);
    }
    case ValueType::Float: {
      double number = 0;
      if (parseNumber(text, number)) return number;
      throw std::invalid_argument(quoted(text) + " for " + hexWord(id) + ": expected a number");
    }
    case ValueType::String:
      return text;
    case ValueType::Color: {
      Color color{};
      std::istringstream in(text);
      char comma1 = 0, comma2 = 0;
      // Spaces around numbers are skipped, so "1, 0.5,0" gives (1, 0.5, 0); anything after the
      // third number fails.
      if (in >> color[0] >> comma1 >> color[1] >> comma2 >> color[2] && comma1 == ',' &&
          comma2 == ',' && (in >> std::ws).eof()) {
        return color;
      }
      throw std::invalid_argument(quoted(text) + " for " + hexWord(id) +
                                  ": expected a colour R,G,B");
    }
    case ValueType::Unknown:
      break;
  }
  // Unknown-typed controls end here.
  throw std::invalid_argument(hexWord(id) + " holds a value of a type the host cannot write");
}

}  // namespace host::panels
