// Writer of the text encoding (docs/block-format.md, "Text encoding").
#ifndef HOST_BLOCKS_TEXT_WRITER_H
#define HOST_BLOCKS_TEXT_WRITER_H

#include <vector>

#include "host/blocks/writer.h"

namespace host::blocks {

// Writes a block's token and values on one line and opens a nested level with
// '{' only once a nested block is begun, so callers need not say in advance
// whether a block is a leaf. Numbers are written with std::to_chars: the
// C locale never changes the output.
class TextWriter final : public BlockWriter {
 public:
  TextWriter() = default;

  // The line the last block head or value went on, counting from 1.
  size_t line() const { return lines_ + (lineOpen_ ? 1 : 0); }

 protected:
  // The head is `token` when it is an identifier, else the id as `$hhhhhhhh`.
  void doBegin(LWID id, std::string_view token) override;
  void doWrite(const Value &value) override;
  void doEnd() override;
  std::string doFinish() override;

 private:
  struct Open {
    bool braced;
  };

  void indent(size_t level);
  void closeLine();

  std::string out_;
  std::vector<Open> open_;
  bool lineOpen_ = false;  // a line has been started and not yet ended
  size_t lines_ = 0;       // lines ended so far
};

// The text form of one value, as the writer writes it.
std::string formatValue(const Value &value);

}  // namespace host::blocks

#endif
