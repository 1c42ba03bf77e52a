// Writer of the binary encoding (docs/block-format.md, "Binary encoding").
#ifndef HOST_BLOCKS_BINARY_WRITER_H
#define HOST_BLOCKS_BINARY_WRITER_H

#include <cstddef>
#include <vector>

#include "host/blocks/writer.h"

namespace host::blocks {

// Builds the file in memory: a block's size and leaf flag are known only at
// its end, and are filled in then.
class BinaryWriter final : public BlockWriter {
 public:
  BinaryWriter();

 protected:
  // Fails for id 0, which the binary encoding reserves.
  void doBegin(LWID id, std::string_view token) override;
  void doWrite(const Value &value) override;
  void doEnd() override;
  std::string doFinish() override;

 private:
  struct Open {
    size_t header;  // offset of the block's tag
    bool hasNested;
  };

  void putU8(uint8_t v);
  void putU16(uint16_t v);
  void putU32(uint32_t v);
  void putU64(uint64_t v);

  std::string out_;
  std::vector<Open> open_;
};

}  // namespace host::blocks

#endif
