/*
 * Reads the line-oriented text form one token at a time. peek lexes a block head or value ahead of
 * pos_ and caches it, and read, readAny, enter and closeBlock then consume it. A block head begins
 * a line and its values follow on that line. A trailing '{' lets the block continue over later
 * lines until a '}' line. open_ records whether each open block is braced, which decides whether
 * peek lexes within the head's line or from a line start. Blank lines and '#' comments are
 * skipped, and line_ counts lines for where().
 */
#include "host/blocks/text_reader.h"

#include <cstdio>

#include "text_syntax.h"

namespace host::blocks {

using namespace text;

namespace {

// Not std::isxdigit: the user's locale must not change what a file means.
bool isHexDigit(char c) {
  // c | 0x20 maps ASCII capital letters to lowercase, so 'A'..'F' and 'a'..'f' both pass. In
  // hexDigit, 'B' becomes 'b', and 'b' - 'a' + 10 gives 11.
  return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

int hexDigit(char c) {
  return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

std::string headName(const BlockHead &head) {
  if (!head.token.empty()) return head.token;
  char hex[16];
  std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(head.id));
  return hex;
}

}  // namespace

TextReader::TextReader(std::string_view text, std::string sourceName)
    : BlockReader(std::move(sourceName)), text_(text) {
  // A fixed three-byte prefix at the very start is skipped rather than read as text.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

std::string TextReader::where() const {
  return sourceName() + ":" + std::to_string(line_);
}

// Returns '\0' past the end, so lookahead one or two characters ahead needs no bounds check.
char TextReader::at(size_t pos) const {
  return pos < text_.size() ? text_[pos] : '\0';
}

// A '#' starts a comment, so it counts as the end of the line.
bool TextReader::atLineEnd() const {
  return pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '#';
}

void TextReader::skipBlanks() {
  while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
}

// Each newline passed here advances line_ and sets lineStart_, which is what allows the next token
// to be a block head.
void TextReader::skipBlankLines() {
  for (;;) {
    skipBlanks();
    if (pos_ < text_.size() && text_[pos_] == '#') {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    }
    if (pos_ >= text_.size() || text_[pos_] != '\n') return;
    ++pos_;
    ++line_;
    lineStart_ = true;
  }
}

// Only Value and Block are cached, because lexing them fills lexeme_ or head_ and headEnd_ that
// the consuming call needs. Other results are worked out again on each call.
BlockReader::Next TextReader::peek() {
  if (failed()) return Next::Error;
  if (hasPending_) return pending_;
  // An open block that is not braced is still on its head line, so its values end with that line.
  bool inLine = !open_.empty() && !open_.back().braced;
  Next next = inLine ? peekInLine() : peekAtLineStart();
  if (failed()) return Next::Error;
  hasPending_ = next == Next::Value || next == Next::Block;
  pending_ = next;
  return next;
}

BlockReader::Next TextReader::peekInLine() {
  skipBlanks();
  // The end of the head line ends an unbraced block.
  if (atLineEnd()) return Next::EndOfBlock;
  // A '{' at the end of the head line marks the block braced, and reading goes on from the next
  // line.
  if (text_[pos_] == '{') return openBrace() ? peekAtLineStart() : Next::Error;
  return lexValue();
}

bool TextReader::openBrace() {
  ++pos_;
  skipBlanks();
  if (!atLineEnd()) {
    return fail("expected the end of the line after '{', found " + describeChar(text_, pos_));
  }
  open_.back().braced = true;
  return true;
}

BlockReader::Next TextReader::peekAtLineStart() {
  skipBlankLines();
  if (pos_ >= text_.size()) {
    if (open_.empty()) return Next::EndOfInput;
    fail("expected '}' to close block '" + open_.back().name + "' opened on line " +
         std::to_string(open_.back().line) + ", found the end of the input");
    return Next::Error;
  }
  char c = text_[pos_];
  // The '}' is not consumed here; closeBlock consumes it when the block is left.
  if (c == '}') {
    if (open_.empty()) fail("found '}' without an open block");
    return failed() ? Next::Error : Next::EndOfBlock;
  }
  if (c == '{') {
    fail("found '{' at the start of a line (expected it at the end of a block's line)");
    return Next::Error;
  }
  if (startsHead()) {
    // Inside a braced block, a head that follows values on the same line is refused.
    if (lineStart_) return lexHead();
    fail(
        "expected a value or the end of the line, found a block token (blocks start on a new "
        "line)");
    return Next::Error;
  }
  if (open_.empty()) {
    fail("expected a block token, found a value outside any block");
    return Next::Error;
  }
  return lexValue();
}

bool TextReader::startsHead() const {
  if (text_[pos_] == '$') return true;
  if (!isIdentStart(text_[pos_])) return false;
  size_t end = pos_;
  while (end < text_.size() && isIdentChar(text_[end])) ++end;
  return at(end) != ':';  // `u8:1` is a value
}

// A head is either "$" with exactly eight hex digits forming a non-zero id, such as $0000002A for
// id 42, or an identifier token with id 0. pos_ is put back to the head's start and headEnd_ is
// kept, so only enter consumes it.
BlockReader::Next TextReader::lexHead() {
  size_t start = pos_;
  if (text_[pos_] == '$') {
    ++pos_;
    size_t digits = 0;
    uint32_t id = 0;
    for (; digits < 8 && isHexDigit(at(pos_)); ++digits, ++pos_) {
      char c = text_[pos_];
      id = (id << 4) | static_cast<uint32_t>(hexDigit(c));
    }
    // Fewer than eight digits fails, and so does a ninth digit or any character after the eighth
    // that does not end a word.
    if (digits != 8 || (pos_ < text_.size() && !endsWord(text_[pos_]))) {
      pos_ = start;
      fail("expected 8 hex digits after '$' (a block id such as $4954454D)");
      return Next::Error;
    }
    if (id == 0) {
      pos_ = start;
      fail("block id 0 is reserved (expected a four-character id)");
      return Next::Error;
    }
    head_ = BlockHead{id, {}};
  } else {
    while (pos_ < text_.size() && isIdentChar(text_[pos_])) ++pos_;
    head_ = BlockHead{0, std::string(text_.substr(start, pos_ - start))};
  }
  if (!expectSeparator("block '" + headName(head_) + "'")) return Next::Error;
  headEnd_ = pos_;
  pos_ = start;
  return Next::Block;
}

bool TextReader::expectSeparator(const std::string &after) {
  if (pos_ >= text_.size() || isBlank(text_[pos_]) || text_[pos_] == '\n' || text_[pos_] == '#') {
    return true;
  }
  return fail("expected a space or the end of the line after " + after + ", found " +
              describeChar(text_, pos_));
}

// A value is a quoted string, a typed number such as u8:12, or a bare number whose type is decided
// at read time. lexeme_.end records where it ends and pos_ returns to its start, so peek consumes
// nothing.
BlockReader::Next TextReader::lexValue() {
  size_t start = pos_;
  lexeme_ = Lexeme{};
  char c = text_[pos_];
  bool ok;
  if (c == '"') {
    std::string s;
    ok = lexString(s);
    lexeme_.value = std::move(s);
  } else if (isIdentStart(c)) {
    while (pos_ < text_.size() && isIdentChar(text_[pos_])) ++pos_;
    std::string_view prefix = text_.substr(start, pos_ - start);
    // Without the ':', an identifier here is a block token on a value line, which is refused.
    if (at(pos_) == ':') {
      ++pos_;
      ok = lexTyped(prefix);
    } else {
      pos_ = start;
      ok = fail("expected a value or '{', found '" + std::string(prefix) +
                "' (blocks start on a new line)");
    }
  } else if (isDigit(c) || c == '+' || c == '-' || c == '.') {
    ok = lexBare();
  } else {
    ok = fail("expected a value, found " + describeChar(text_, pos_));
  }
  // The separator check spans the whole lexeme, so "u8:1x" is reported with the full text
  // "'u8:1x'".
  ok = ok && expectSeparator("'" + std::string(text_.substr(start, pos_ - start)) + "'");
  lexeme_.end = pos_;
  pos_ = start;
  return ok ? Next::Value : Next::Error;
}

std::string_view TextReader::lexWord() {
  size_t start = pos_;
  while (pos_ < text_.size() && !endsWord(text_[pos_])) ++pos_;
  return text_.substr(start, pos_ - start);
}

bool TextReader::lexTyped(std::string_view prefix) {
  std::optional<ValueType> type = prefixType(prefix);
  if (!type) {
    return fail("unknown value type '" + std::string(prefix) +
                "' (expected u8, i16, u32, f32 or f64 before ':')");
  }
  size_t start = pos_;
  std::string_view word = lexWord();
  if (!parseNumber(word, *type, lexeme_.value)) {
    pos_ = start;
    return fail("expected " + describeType(*type) + " after '" + std::string(prefix) +
                ":', found " +
                (word.empty() ? describeChar(text_, pos_) : "'" + std::string(word) + "'"));
  }
  return true;
}

bool TextReader::lexBare() {
  size_t start = pos_;
  std::string_view word = lexWord();
  size_t first = word[0] == '+' || word[0] == '-' ? 1 : 0;
  int64_t integer;
  double decimal;
  // Only what starts like a number is a bare number: "inf" and "nan" need a
  // type prefix, which keeps them apart from tokens.
  bool numeric = first < word.size() && (isDigit(word[first]) || word[first] == '.');
  // Only the syntax is checked here. The text is kept so that read can parse it for the requested
  // type.
  if (numeric && (parseInteger(word, integer) || parseDouble(word, decimal))) {
    lexeme_.bare = true;
    lexeme_.number = word;
    return true;
  }
  pos_ = start;
  return fail("expected a number, found '" + std::string(word) + "'");
}

bool TextReader::lexString(std::string &out) {
  size_t start = pos_++;
  for (;;) {
    if (pos_ >= text_.size() || text_[pos_] == '\n') {
      pos_ = start;
      return fail("unterminated string (expected a closing '\"' before the end of the line)");
    }
    char c = text_[pos_++];
    if (c == '"') return true;
    if (c != '\\') {
      out += c;
      continue;
    }
    char e = at(pos_++);
    if (e == '"' || e == '\\') {
      out += e;
    } else if (e == 'n') {
      out += '\n';
    } else if (e == 't') {
      out += '\t';
    } else if (e == 'x' && isHexDigit(at(pos_)) && isHexDigit(at(pos_ + 1))) {
      out += static_cast<char>(hexDigit(text_[pos_]) * 16 + hexDigit(text_[pos_ + 1]));
      pos_ += 2;
    } else {
      // Steps back to the backslash so that pos_ + 1 names the character after it. A string ending
      // at the input's end is described as the end of the input.
      pos_ -= 2;
      return fail("unknown escape in string (expected \\\" \\\\ \\n \\t or \\xHH), found " +
                  describeChar(text_, pos_ + 1) + " after '\\'");
    }
  }
}

// A typed or quoted lexeme must be exactly the wanted type. A bare number is parsed for the wanted
// type: "300" fails as u8 but reads as i16. On failure nothing is consumed, so a read of another
// type can still take the same lexeme.
bool TextReader::read(ValueType want, Value &out) {
  if (peek() != Next::Value) return false;
  if (!lexeme_.bare) {
    if (typeOf(lexeme_.value) != want) {
      noteMismatch(want, describeType(typeOf(lexeme_.value)));
      return false;
    }
    out = std::move(lexeme_.value);
  } else if (!parseNumber(lexeme_.number, want, out)) {
    noteMismatch(want, "'" + std::string(lexeme_.number) + "'");
    return false;
  }
  consumeLexeme();
  return true;
}

bool TextReader::readAny(Value &out) {
  if (peek() != Next::Value) return false;
  if (lexeme_.bare) {
    out = naturalValue(lexeme_.number);
  } else {
    out = std::move(lexeme_.value);
  }
  consumeLexeme();
  return true;
}

// The natural type of a bare number is u32 for 0..UINT32_MAX and i16 for -32768..-1. Anything else
// becomes a double, including integers outside those ranges: "-40000" reads as -40000.0.
Value TextReader::naturalValue(std::string_view number) {
  int64_t integer;
  if (parseInteger(number, integer)) {
    if (integer >= 0 && integer <= int64_t(UINT32_MAX)) return static_cast<uint32_t>(integer);
    if (integer < 0 && integer >= INT16_MIN) return static_cast<int16_t>(integer);
  }
  double decimal = 0;
  parseDouble(number, decimal);
  return decimal;
}

void TextReader::consumeLexeme() {
  pos_ = lexeme_.end;
  lineStart_ = false;
  hasPending_ = false;
}

bool TextReader::enter() {
  if (peek() != Next::Block) return false;
  std::string name = headName(head_);
  // Entering is refused at kMaxDepth, and the head stays pending.
  if (depth() == kMaxDepth) {
    return fail("block '" + name + "' is nested deeper than " + std::to_string(kMaxDepth) +
                " levels");
  }
  pos_ = headEnd_;
  lineStart_ = false;
  hasPending_ = false;
  // A new block starts unbraced on its head line. line_ and the name are kept for the
  // unclosed-block message.
  open_.push_back({false, line_, std::move(name)});
  return true;
}

void TextReader::closeBlock() {
  hasPending_ = false;
  if (open_.empty()) return;
  // A braced block consumes its '}' and requires nothing else on that line. On failure the block
  // stays open. An unbraced block is simply popped, leaving pos_ at its line end for the parent.
  if (open_.back().braced) {
    ++pos_;  // the '}'
    skipBlanks();
    if (!atLineEnd()) {
      fail("expected the end of the line after '}', found " + describeChar(text_, pos_));
      return;
    }
  }
  open_.pop_back();
}

}  // namespace host::blocks
