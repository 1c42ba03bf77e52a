#include "selection/match_pattern.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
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

// One step of an alternative: a character to match, or any one character,
// a class, one or more of anything, or nothing at all (what an unclosed
// class or a trailing escape leaves: the alternative cannot get past it).
struct Step {
  enum Kind : unsigned char { Literal, AnyOne, Class, Star, Never };
  Kind kind;
  char literal;
  std::string_view content;  // of a class, between the brackets
};

using Word = std::uint64_t;
constexpr std::size_t kWordBits = 64;

// What a thread keeps between calls, so that a call allocates nothing once
// the thread has met patterns and names as long.
struct Scratch {
  std::string pattern;             // lowered
  std::vector<Step> steps;         // of the current alternative
  std::vector<Word> accepting;     // per character code: the steps that take it
  std::array<bool, 256> known{};   // whose row of `accepting` is filled
  std::vector<Word> staying;       // the states a star keeps taking from
  std::vector<Word> states, next;  // the positions reached so far
};

Scratch &scratch() {
  thread_local Scratch kept;
  return kept;
}

char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The steps of one alternative.
void parse(std::string_view pattern, std::vector<Step> &steps) {
  steps.clear();
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    const char c = pattern[p];
    if (c == '*') {
      steps.push_back({Step::Star, 0, {}});
    } else if (c == '?') {
      steps.push_back({Step::AnyOne, 0, {}});
    } else if (c == '[') {
      std::size_t close = p + 1;
      while (close < pattern.size() && pattern[close] != ']') {
        if (pattern[close] == '\\') {
          if (close + 1 == pattern.size()) break;
          ++close;
        }
        ++close;
      }
      if (close >= pattern.size() || pattern[close] != ']') {
        steps.push_back({Step::Never, 0, {}});
        return;
      }
      steps.push_back({Step::Class, 0, pattern.substr(p + 1, close - p - 1)});
      p = close;
    } else if (c == '\\') {
      if (p + 1 == pattern.size()) {
        steps.push_back({Step::Never, 0, {}});
        return;
      }
      steps.push_back({Step::Literal, pattern[++p], {}});
    } else {
      steps.push_back({Step::Literal, c, {}});
    }
  }
}

bool takes(const Step &step, char c) {
  switch (step.kind) {
    case Step::Literal:
      return step.literal == c;
    case Step::AnyOne:
    case Step::Star:
      return true;
    case Step::Class:
      return inClass(step.content, c);
    case Step::Never:
      break;
  }
  return false;
}

// One alternative against the whole (lowered) name, as a set of positions
// in the alternative run over the name's characters at once: state i means
// "the first i steps have matched so far". A character moves each state
// whose step takes it one on, and a state just past a star also stays (the
// star takes another character). The states are bits, so a character costs
// a few operations per 64 steps whatever the number of stars.
bool matchesWhole(std::string_view alternative, std::string_view name, Scratch &kept) {
  parse(alternative, kept.steps);
  const std::vector<Step> &steps = kept.steps;
  const std::size_t words = (steps.size() + 1 + kWordBits - 1) / kWordBits;
  kept.accepting.resize(256 * words);
  kept.known.fill(false);
  kept.staying.assign(words, 0);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].kind == Step::Star)
      kept.staying[(i + 1) / kWordBits] |= Word(1) << ((i + 1) % kWordBits);
  }
  kept.states.assign(words, 0);
  kept.next.resize(words);
  kept.states[0] = 1;

  for (const char raw : name) {
    const char c = lowered(raw);
    const unsigned char code = static_cast<unsigned char>(c);
    Word *accepting = kept.accepting.data() + code * words;
    if (!kept.known[code]) {
      std::fill(accepting, accepting + words, Word(0));
      for (std::size_t i = 0; i < steps.size(); ++i) {
        if (takes(steps[i], c)) accepting[i / kWordBits] |= Word(1) << (i % kWordBits);
      }
      kept.known[code] = true;
    }
    Word carry = 0, any = 0;
    for (std::size_t w = 0; w < words; ++w) {
      const Word moving = kept.states[w] & accepting[w];
      const Word reached = (moving << 1) | carry | (kept.states[w] & kept.staying[w]);
      carry = moving >> (kWordBits - 1);
      kept.next[w] = reached;
      any |= reached;
    }
    if (!any) return false;
    kept.states.swap(kept.next);
  }
  const std::size_t last = steps.size();
  return (kept.states[last / kWordBits] >> (last % kWordBits)) & 1u;
}

}  // namespace

bool matchPattern(std::string_view pattern, std::string_view name) {
  Scratch &kept = scratch();
  kept.pattern.assign(pattern.data(), pattern.size());
  lower(kept.pattern);
  const std::string_view lowerPattern = kept.pattern;
  std::size_t start = 0;
  while (start <= lowerPattern.size()) {
    std::size_t bar = lowerPattern.find('|', start);
    if (bar == std::string_view::npos) bar = lowerPattern.size();
    if (bar > start && matchesWhole(lowerPattern.substr(start, bar - start), name, kept)) {
      return true;
    }
    start = bar + 1;
  }
  return false;
}

}  // namespace tessaline
