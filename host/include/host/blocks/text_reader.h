// Reader of the text encoding (docs/block-format.md, "Text encoding").
#ifndef HOST_BLOCKS_TEXT_READER_H
#define HOST_BLOCKS_TEXT_READER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/blocks/reader.h"

namespace host::blocks {

class TextReader final : public BlockReader {
 public:
  // Reads `text`, which must outlive the reader. A leading UTF-8 byte order
  // mark is ignored.
  TextReader(std::string_view text, std::string sourceName);

  Next peek() override;
  const BlockHead &head() const override { return head_; }
  // Typed values (`u8:1`, "text") are read only as their own type; a bare
  // number is read as any numeric type that holds it exactly (integers) or
  // that it converts to (decimals as f32 or f64).
  bool read(ValueType want, Value &out) override;
  bool readAny(Value &out) override;
  bool enter() override;
  int depth() const override { return static_cast<int>(open_.size()); }

  std::string where() const override;
  // The line the reader is on, counting from 1.
  size_t line() const { return line_; }

 protected:
  void closeBlock() override;

 private:
  // A block being read: it ends at the end of its first line unless that line
  // ends with '{', and then at the matching '}'.
  struct Open {
    bool braced;
    size_t line;       // where it began, for messages
    std::string name;  // its token or $hhhhhhhh, for messages
  };
  // The next value, lexed by peek() and not yet consumed.
  struct Lexeme {
    Value value;              // typed values and strings
    bool bare = false;        // a number without a type prefix; see `number`
    std::string_view number;  // its text, converted when it is read
    size_t end = 0;           // where the input continues after it
  };

  Next peekInLine();
  Next peekAtLineStart();
  bool openBrace();
  bool startsHead() const;
  Next lexHead();
  Next lexValue();
  std::string_view lexWord();
  bool lexTyped(std::string_view prefix);
  bool lexBare();
  bool lexString(std::string &out);
  bool expectSeparator(const std::string &after);
  static Value naturalValue(std::string_view number);
  void consumeLexeme();
  void skipBlanks();
  void skipBlankLines();
  bool atLineEnd() const;
  char at(size_t pos) const;  // '\0' past the end

  std::string_view text_;
  size_t pos_ = 0;
  size_t line_ = 1;
  bool lineStart_ = true;  // nothing but blanks read on this line yet
  std::vector<Open> open_;
  bool hasPending_ = false;  // peek() found a value or block not yet consumed
  Next pending_ = Next::Error;
  Lexeme lexeme_;
  BlockHead head_;
  size_t headEnd_ = 0;
};

}  // namespace host::blocks

#endif
