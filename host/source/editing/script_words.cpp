/*
 * Splits a script line into words and reads them back one at a time with checks. splitWords breaks
 * on whitespace but keeps a double-quoted stretch, spaces included, as one word. Words then walks
 * that list with a cursor: each reader consumes at most one word and throws invalid_argument
 * naming what it expected, and end rejects any word left over.
 */
#include "host/editing/script_words.h"

#include <cctype>
#include <stdexcept>

namespace host::editing {

std::vector<std::string> splitWords(const std::string &text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    std::string word;
    if (text[at] == '"') {
      ++at;
      bool closed = false;
      while (at < text.size() && !closed) {
        char c = text[at++];
        // A backslash escapes only a quote or another backslash; before any other character it is
        // kept, so the quoted text a\b stays a\b.
        if (c == '\\' && at < text.size() && (text[at] == '"' || text[at] == '\\')) {
          word += text[at++];
        } else if (c == '"') {
          closed = true;
        } else {
          word += c;
        }
      }
      if (!closed) throw std::invalid_argument("a quoted name is not closed");
    } else {
      while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) {
        word += text[at++];
      }
    }
    // An empty quoted pair still pushes an empty word.
    words.push_back(std::move(word));
  }
  return words;
}

std::string GraphRef::describe() const {
  if (global) return "global";
  return "surface \"" + objectFile + "\" \"" + surface + "\"";
}

const std::string &Words::next(const char *what) {
  if (at_ >= words_.size()) throw std::invalid_argument(std::string("expected ") + what);
  return words_[at_++];
}

bool Words::take(const char *keyword) {
  if (at_ < words_.size() && words_[at_] == keyword) {
    ++at_;
    return true;
  }
  return false;
}

std::optional<std::string> Words::optional() {
  if (at_ >= words_.size()) return std::nullopt;
  return words_[at_++];
}

std::string Words::choice(const std::vector<std::string> &choices) {
  std::string expected;
  for (const std::string &each : choices) expected += (expected.empty() ? "" : ", ") + each;
  const std::string &word = next(("one of " + expected).c_str());
  for (const std::string &each : choices) {
    if (word == each) return word;
  }
  throw std::invalid_argument("\"" + word + "\": expected one of " + expected);
}

int Words::integer(const char *what) {
  const std::string &word = next(what);
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(word, &used, 10);
  } catch (const std::logic_error &) {
    used = 0;
  }
  if (word.empty() || used != word.size()) {
    throw std::invalid_argument("\"" + word + "\" is not " + what);
  }
  return value;
}

GraphRef Words::graph() {
  GraphRef graph;
  const std::string kind = choice({"global", "surface"});
  if (kind == "surface") {
    graph.global = false;
    graph.objectFile = next("the surface's object file");
    graph.surface = next("the surface's name");
  }
  return graph;
}

void Words::end() const {
  if (at_ < words_.size()) {
    throw std::invalid_argument("unexpected \"" + words_[at_] + "\" at the end of the line");
  }
}

}  // namespace host::editing
