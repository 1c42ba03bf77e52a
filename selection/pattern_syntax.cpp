/*
 * Checks a name pattern for slips and words them for a panel. patternWarnings splits the pattern
 * at every "|" and hands each nonempty alternative, with its offset in the whole pattern, to
 * checkAlternative. That function walks escapes and bracket classes and appends to one shared
 * warning list. The list is then joined with "; ".
 */
#include "selection/pattern_syntax.h"

#include <vector>

namespace tessaline {
namespace {

// Lower-cases ASCII letters only, so the range check compares letters without regard to case or
// locale.
char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Positions in warnings count from 1: index 0 reads "1".
std::string position(std::size_t index) {
  return std::to_string(index + 1);
}

// The warnings of one alternative, which starts at `offset` of the pattern.
void checkAlternative(std::string_view text, std::size_t offset,
                      std::vector<std::string> &warnings) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      // A trailing backslash: the ++i below then steps past the end, which ends the loop.
      if (i + 1 == text.size()) {
        warnings.push_back("the \"\\\" at " + position(offset + i) + " escapes nothing");
      }
      ++i;
    } else if (text[i] == '[') {
      std::size_t close = i + 1;
      std::vector<std::size_t> members;  // positions of the class's characters
      while (close < text.size() && text[close] != ']') {
        // An escaped character counts as one member at the position after the backslash, so "[\]]"
        // has one member, the "]".
        if (text[close] == '\\' && close + 1 < text.size()) ++close;
        members.push_back(close);
        ++close;
      }
      // With no "]", the rest of the alternative would be read as class members, so nothing more
      // of it is checked.
      if (close >= text.size()) {
        warnings.push_back("the \"[\" at " + position(offset + i) + " is never closed by \"]\"");
        return;
      }
      // A dash that is neither the first nor the last member is a range between its neighbours.
      // After a range, the extra ++m lands on its end member, so "[a-c-e]" is read as a-c and then
      // c-e.
      for (std::size_t m = 1; m + 1 < members.size(); ++m) {
        const std::size_t dash = members[m];
        // A dash written as "\-" is literal and forms no range.
        if (text[dash] != '-' || text[dash - 1] == '\\') continue;
        const char first = lowered(text[members[m - 1]]), last = lowered(text[members[m + 1]]);
        // The comparison is on signed char, so bytes above 127 order below ASCII. For "[z-a]", 'z'
        // > 'a', which gives a warning.
        if (static_cast<signed char>(first) > static_cast<signed char>(last)) {
          warnings.push_back("the range \"" + std::string(text.substr(members[m - 1], 3)) +
                             "\" at " + position(offset + members[m - 1]) + " runs backwards");
        }
        ++m;
      }
      // Resumes at the "]"; the loop's ++i moves past it.
      i = close;
    }
  }
}

}  // namespace

std::string patternWarnings(std::string_view pattern) {
  // Handled apart, since splitting an empty pattern would also report an empty alternative at
  // position 1.
  if (pattern.empty()) return "the pattern is empty: it matches nothing";
  std::vector<std::string> warnings;
  std::size_t start = 0;
  // The "<=" lets a trailing "|" produce one last empty alternative. For "a|", start becomes 2,
  // find gives npos, bar is 2, and a warning is given at position 3.
  while (start <= pattern.size()) {
    std::size_t bar = pattern.find('|', start);
    if (bar == std::string_view::npos) bar = pattern.size();
    if (bar == start) {
      warnings.push_back("an empty alternative at " + position(start) +
                         " (\"||\" or a \"|\" at "
                         "an end) matches nothing");
    } else {
      checkAlternative(pattern.substr(start, bar - start), start, warnings);
    }
    start = bar + 1;
  }
  std::string text;
  for (const std::string &warning : warnings) text += (text.empty() ? "" : "; ") + warning;
  return text;
}

}  // namespace tessaline
