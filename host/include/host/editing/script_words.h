// The words of a line of a live session's script (docs/sessions.md):
// blanks separate them, a double-quoted text is one word.
#ifndef HOST_EDITING_SCRIPT_WORDS_H
#define HOST_EDITING_SCRIPT_WORDS_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace host::editing {

// The words of `text`; "\"" and "\\" inside a quoted word stand for a quote
// and a backslash. Throws std::invalid_argument for an unclosed quote.
std::vector<std::string> splitWords(const std::string &text);

// A node graph named in a script: the global graph, or a surface's own.
struct GraphRef {
  bool global = true;
  std::string objectFile, surface;  // a surface's graph
  // "global" or "surface "Objects/Ball.lwo" "Rubber"".
  std::string describe() const;
};

// Reads the words of one line in order; each call throws
// std::invalid_argument naming what was expected when the line ends or holds
// the wrong word.
class Words {
 public:
  explicit Words(std::vector<std::string> words) : words_(std::move(words)) {}
  explicit Words(const std::string &line) : Words(splitWords(line)) {}
  bool done() const { return at_ == words_.size(); }
  const std::string &next(const char *what);
  // The next word when it is `keyword` (taken), else nothing.
  bool take(const char *keyword);
  std::optional<std::string> optional();
  // One of `choices`.
  std::string choice(const std::vector<std::string> &choices);
  int integer(const char *what);
  GraphRef graph();
  // Throws when words are left.
  void end() const;

 private:
  std::vector<std::string> words_;
  std::size_t at_ = 0;
};

}  // namespace host::editing

#endif
