#include "selection/match_pattern.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tessaline {
namespace {

void lower(std::string &text) {
  for (char &c : text) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
}

// Whether `c` is one of the characters a bracketed class lists. The class is
// a set: a range takes the character before the "-" out of it (wherever it
// was added) and puts in every character from it to the one after (as signed
// bytes, so an upside-down range adds nothing).
bool inClass(std::string_view content, char c) {
  std::bitset<256> members;
  const auto slot = [](char ch) { return static_cast<unsigned char>(ch); };
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char here = content[i];
    if (here == '-' && i > 0) {
      if (i + 1 == content.size()) return false;
      const signed char first = static_cast<signed char>(content[i - 1]);
      const signed char last = static_cast<signed char>(content[++i]);
      members.reset(slot(char(first)));
      for (int code = first; code <= last; ++code) members.set(slot(char(code)));
    } else if (here == '\\') {
      if (i + 1 == content.size()) return false;
      members.set(slot(content[++i]));
    } else {
      members.set(slot(here));
    }
  }
  return members.test(slot(c));
}

// One alternative against the whole name. A star tries every split of the
// rest of the name; what each (pattern, name) position gave is remembered,
// so that patterns with many stars stay quick on long names.
class Alternative {
 public:
  Alternative(std::string_view pattern, std::string_view name)
      : pattern_(pattern),
        name_(name),
        known_((pattern.size() + 1) * (name.size() + 1), kUnknown) {}

  bool matches() { return from(0, 0); }

 private:
  static constexpr std::int8_t kUnknown = -1;

  bool from(std::size_t p, std::size_t t) {
    std::int8_t &known = known_[p * (name_.size() + 1) + t];
    if (known == kUnknown) known = walk(p, t) ? 1 : 0;
    return known == 1;
  }

  bool walk(std::size_t p, std::size_t t) {
    while (p < pattern_.size() && t < name_.size()) {
      const char c = pattern_[p];
      if (c == '*') {
        ++p;
        ++t;  // the star takes at least one character
        if (p == pattern_.size()) return true;
        for (std::size_t rest = t; rest < name_.size(); ++rest) {
          if (from(p, rest)) return true;
        }
        return false;
      }
      if (c == '?') {
        ++p;
        ++t;
      } else if (c == '[') {
        std::size_t close = p + 1;
        while (close < pattern_.size() && pattern_[close] != ']') {
          if (pattern_[close] == '\\') {
            if (close + 1 == pattern_.size()) return false;
            ++close;
          }
          ++close;
        }
        if (close >= pattern_.size()) return false;
        if (!inClass(pattern_.substr(p + 1, close - p - 1), name_[t])) return false;
        p = close + 1;
        ++t;
      } else if (c == '\\') {
        if (p + 1 == pattern_.size() || pattern_[p + 1] != name_[t]) return false;
        p += 2;
        ++t;
      } else {
        if (c != name_[t]) return false;
        ++p;
        ++t;
      }
    }
    return p == pattern_.size() && t == name_.size();
  }

  std::string_view pattern_;
  std::string_view name_;
  std::vector<std::int8_t> known_;
};

}  // namespace

bool matchPattern(std::string pattern, std::string name) {
  lower(pattern);
  lower(name);
  std::size_t start = 0;
  while (start <= pattern.size()) {
    std::size_t bar = pattern.find('|', start);
    if (bar == std::string::npos) bar = pattern.size();
    if (bar > start) {
      const std::string_view alternative(pattern.data() + start, bar - start);
      if (Alternative(alternative, name).matches()) return true;
    }
    start = bar + 1;
  }
  return false;
}

}  // namespace tessaline
