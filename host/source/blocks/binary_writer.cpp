/*
 * Builds the binary block encoding in one string. The constructor writes the magic and version;
 * doBegin and doEnd bracket each block, doWrite adds tagged values, and doFinish hands the string
 * over. Every number is big-endian, as the reader decodes it. A block's tag and size are
 * placeholders at doBegin, patched at doEnd once the content length is known and it is known
 * whether a child block began. open_ keeps the header offset and that flag for each open block.
 */
#include "host/blocks/binary_writer.h"

#include <cstring>
#include <limits>

#include "binary_format.h"
#include "host/blocks/encoding.h"

namespace host::blocks {

BinaryWriter::BinaryWriter() {
  out_.append(kBinaryMagic);
  putU32(binary::kVersion);
}

void BinaryWriter::putU8(uint8_t v) {
  out_.push_back(static_cast<char>(v));
}

void BinaryWriter::putU16(uint16_t v) {
  // High byte first; putU32 and putU64 build on this, so every multi-byte number is big-endian.
  putU8(static_cast<uint8_t>(v >> 8));
  putU8(static_cast<uint8_t>(v));
}

void BinaryWriter::putU32(uint32_t v) {
  putU16(static_cast<uint16_t>(v >> 16));
  putU16(static_cast<uint16_t>(v));
}

void BinaryWriter::putU64(uint64_t v) {
  putU32(static_cast<uint32_t>(v >> 32));
  putU32(static_cast<uint32_t>(v));
}

void BinaryWriter::doBegin(LWID id, std::string_view token) {
  if (id == 0) {
    fail("block '" + std::string(token) + "' has no four-character id (id 0 is reserved)");
  }
  // A child block turns its parent into a nesting block; the parent's tag is patched when the
  // parent ends.
  if (!open_.empty()) open_.back().hasNested = true;
  open_.push_back({out_.size(), false});
  putU8(binary::kLeafBlockTag);
  putU32(id);
  putU32(0);  // the size, known at the end
}

void BinaryWriter::doWrite(const Value &value) {
  putU8(binary::valueTag(typeOf(value)));
  std::visit(
      [this](const auto &v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, uint8_t>) {
          putU8(v);
        } else if constexpr (std::is_same_v<T, int16_t>) {
          putU16(static_cast<uint16_t>(v));
        } else if constexpr (std::is_same_v<T, uint32_t>) {
          putU32(v);
        } else if constexpr (std::is_same_v<T, float>) {
          // Floats and doubles are stored as their bit patterns, which the reader copies back
          // unchanged.
          uint32_t bits;
          std::memcpy(&bits, &v, sizeof bits);
          putU32(bits);
        } else if constexpr (std::is_same_v<T, double>) {
          uint64_t bits;
          std::memcpy(&bits, &v, sizeof bits);
          putU64(bits);
        } else {
          if (v.size() > std::numeric_limits<uint32_t>::max()) {
            fail("a string of " + std::to_string(v.size()) + " bytes is too long to store");
          }
          // A string is a 4-byte length followed by its raw bytes, with no terminator.
          putU32(static_cast<uint32_t>(v.size()));
          out_.append(v);
        }
      },
      value);
}

void BinaryWriter::doEnd() {
  Open block = open_.back();
  open_.pop_back();
  // Content is everything after the 9-byte header: a header at offset 8 with the output at 29
  // bytes gives 12.
  size_t content = out_.size() - block.header - binary::kBlockHeaderSize;
  if (content > std::numeric_limits<uint32_t>::max()) {
    fail("a block of " + std::to_string(content) + " bytes is too large to store");
  }
  out_[block.header] =
      static_cast<char>(block.hasNested ? binary::kNestingBlockTag : binary::kLeafBlockTag);
  for (int i = 0; i < 4; ++i) {
    // The size goes into the four bytes after the tag and id, most significant first.
    out_[block.header + 5 + i] = static_cast<char>((content >> (24 - 8 * i)) & 0xFF);
  }
}

std::string BinaryWriter::doFinish() {
  // The output is moved out, not copied.
  return std::move(out_);
}

}  // namespace host::blocks
