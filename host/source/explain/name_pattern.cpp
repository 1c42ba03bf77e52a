#include "name_pattern.h"

#include <bitset>
#include <string>
#include <vector>

namespace host::explain {
namespace {

char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

unsigned char code(char c) {
  return static_cast<unsigned char>(c);
}

// The members of a bracketed class. A range takes the character before the
// "-" out and puts in every character from it to the one after (as signed
// bytes: upside down adds nothing). Unset when the class can match nothing
// because it ends in "-" or "\".
bool classMembers(std::string_view content, std::bitset<256> &members) {
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char here = content[i];
    if (here == '-' && i > 0) {
      if (i + 1 == content.size()) return false;
      const int first = static_cast<signed char>(content[i - 1]);
      const int last = static_cast<signed char>(content[++i]);
      members.reset(code(content[i - 2]));
      for (int c = first; c <= last; ++c) members.set(code(char(c)));
    } else if (here == '\\') {
      if (i + 1 == content.size()) return false;
      members.set(code(content[++i]));
    } else {
      members.set(code(here));
    }
  }
  return true;
}

struct Step {
  enum Kind { One, Star } kind = One;
  std::bitset<256> takes;  // the characters this step takes
};

// The steps of one alternative; false when it can match nothing (an
// unclosed class, a trailing escape).
bool parse(std::string_view pattern, std::vector<Step> &steps) {
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    Step step;
    const char c = pattern[p];
    if (c == '*' || c == '?') {
      step.kind = c == '*' ? Step::Star : Step::One;
      step.takes.set();
    } else if (c == '[') {
      std::size_t close = p + 1;
      while (close < pattern.size() && pattern[close] != ']') {
        if (pattern[close] == '\\') {
          if (close + 1 == pattern.size()) return false;
          ++close;
        }
        ++close;
      }
      if (close >= pattern.size()) return false;
      if (!classMembers(pattern.substr(p + 1, close - p - 1), step.takes)) return false;
      p = close;
    } else if (c == '\\') {
      if (p + 1 == pattern.size()) return false;
      step.takes.set(code(pattern[++p]));
    } else {
      step.takes.set(code(c));
    }
    steps.push_back(step);
  }
  return true;
}

// States: how many steps are done. A star, once it took a character, may
// take more (it stays) or be done.
bool alternativeMatches(std::string_view alternative, std::string_view name) {
  std::vector<Step> steps;
  if (!parse(alternative, steps)) return false;
  const std::size_t count = steps.size();
  std::vector<char> at(count + 1, 0), next(count + 1, 0);
  at[0] = 1;
  for (const char c : name) {
    std::fill(next.begin(), next.end(), 0);
    bool any = false;
    for (std::size_t s = 0; s <= count; ++s) {
      if (!at[s]) continue;
      // A star that is done with its first character stays at s (its step
      // index is s - 1) and may take another.
      if (s > 0 && steps[s - 1].kind == Step::Star) next[s] = 1, any = true;
      if (s < count && steps[s].takes.test(code(c))) next[s + 1] = 1, any = true;
    }
    if (!any) return false;
    at.swap(next);
  }
  return at[count] != 0;
}

}  // namespace

bool patternMatches(std::string_view pattern, std::string_view name) {
  std::string lowPattern(pattern), lowName(name);
  for (char &c : lowPattern) c = lowered(c);
  for (char &c : lowName) c = lowered(c);
  std::size_t start = 0;
  while (start <= lowPattern.size()) {
    std::size_t bar = lowPattern.find('|', start);
    if (bar == std::string::npos) bar = lowPattern.size();
    const std::string_view alternative(lowPattern.data() + start, bar - start);
    if (!alternative.empty() && alternativeMatches(alternative, lowName)) return true;
    start = bar + 1;
  }
  return false;
}

}  // namespace host::explain
