// Layout constants of the binary encoding, shared by its reader and writer.
#ifndef HOST_SOURCE_BLOCKS_BINARY_FORMAT_H
#define HOST_SOURCE_BLOCKS_BINARY_FORMAT_H

#include <cstddef>
#include <cstdint>

#include "host/blocks/block.h"

namespace host::blocks::binary {

inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderSize = 8;  // magic, version

// A value's tag is its ValueType plus one.
inline constexpr uint8_t kFirstValueTag = 0x01;
inline constexpr uint8_t kLastValueTag = 0x06;
inline constexpr uint8_t kLeafBlockTag = 0x10;
inline constexpr uint8_t kNestingBlockTag = 0x11;
inline constexpr size_t kBlockHeaderSize = 9;  // tag, id, size

inline uint8_t valueTag(ValueType type) {
  return static_cast<uint8_t>(type) + 1;
}
inline bool isValueTag(uint8_t tag) {
  return tag >= kFirstValueTag && tag <= kLastValueTag;
}
inline ValueType tagType(uint8_t tag) {
  return static_cast<ValueType>(tag - 1);
}

// Payload size of fixed-size values; strings carry a 4-byte length first.
inline size_t fixedSize(ValueType type) {
  switch (type) {
    case ValueType::U1:
      return 1;
    case ValueType::I2:
      return 2;
    case ValueType::U4:
      return 4;
    case ValueType::FP:
      return 4;
    case ValueType::DP:
      return 8;
    case ValueType::Str:
      return 4;
  }
  return 0;
}

}  // namespace host::blocks::binary

#endif
