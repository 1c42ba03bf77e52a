// Reader of the binary encoding (docs/block-format.md, "Binary encoding").
#ifndef HOST_BLOCKS_BINARY_READER_H
#define HOST_BLOCKS_BINARY_READER_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "host/blocks/reader.h"

namespace host::blocks {

class BinaryReader final : public BlockReader {
 public:
  // Reads `bytes`, which must outlive the reader. A missing or wrong header is
  // reported at once through error().
  BinaryReader(std::string_view bytes, std::string sourceName);

  Next peek() override;
  const BlockHead &head() const override { return head_; }
  bool read(ValueType want, Value &out) override;
  bool readAny(Value &out) override;
  bool enter() override;
  // Jumps to the block's end by its size: what lies inside is not checked.
  void leave() override;
  void skip() override;
  int depth() const override { return static_cast<int>(levels_.size()); }

  std::string where() const override;

 protected:
  void closeBlock() override;

 private:
  struct Level {
    size_t end;
    bool leaf;
  };

  size_t levelEnd() const;
  Next peekBlock(uint8_t tag);
  bool readPayload(ValueType type, Value &out);
  bool take(size_t count, std::string_view what, std::string_view &out);

  std::string_view bytes_;
  size_t pos_ = 0;
  std::vector<Level> levels_;
  BlockHead head_;
  size_t headContent_ = 0;  // where the content of the block that peek() found starts
  size_t headEnd_ = 0;      // and where it ends
  bool headLeaf_ = false;
};

}  // namespace host::blocks

#endif
