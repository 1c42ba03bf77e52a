/*
 * Reads the binary block encoding from a byte view, one item at a time, behind the generic block
 * reader interface. The constructor checks the 8-byte header (the magic, then a big-endian
 * version) and puts pos_ just after it. peek looks at the tag under pos_ without moving. For a
 * block it records the id, the content start, the end and the kind, which a following enter or
 * skip then uses. levels_ holds the end and leaf flag of every entered block, and every read is
 * bounded by the innermost end. Once fail is called, peek reports Error and leave stops moving.
 */
#include "host/blocks/binary_reader.h"

#include <cstdio>
#include <cstring>

#include "binary_format.h"
#include "host/blocks/encoding.h"

namespace host::blocks {

namespace {

// Most significant byte first, for up to eight bytes: 00 00 01 02 gives 258.
uint64_t bigEndian(std::string_view bytes) {
  uint64_t v = 0;
  for (char c : bytes) v = (v << 8) | static_cast<unsigned char>(c);
  return v;
}

// Bytes outside printable ASCII become '?', so an id from damaged data cannot garble the message.
std::string quotedId(LWID id) {
  std::string text = idText(id);
  for (char &c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  }
  return "'" + text + "'";
}

}  // namespace

BinaryReader::BinaryReader(std::string_view bytes, std::string sourceName)
    : BlockReader(std::move(sourceName)), bytes_(bytes) {
  if (bytes_.size() < binary::kHeaderSize || bytes_.substr(0, 4) != kBinaryMagic) {
    fail("not a binary block file (expected the header \"LWBK\" and a version)");
    return;
  }
  uint64_t version = bigEndian(bytes_.substr(4, 4));
  if (version != binary::kVersion) {
    fail("unsupported version " + std::to_string(version) + " (expected 1)");
    return;
  }
  pos_ = binary::kHeaderSize;
}

std::string BinaryReader::where() const {
  return sourceName() + ": offset " + std::to_string(pos_);
}

// The bound for every read: the end of the innermost entered block, or the end of the whole data
// at top level.
size_t BinaryReader::levelEnd() const {
  return levels_.empty() ? bytes_.size() : levels_.back().end;
}

BlockReader::Next BinaryReader::peek() {
  if (failed()) return Next::Error;
  // At a bound, peek reports an end without consuming anything; at top level that means the input
  // is done.
  if (pos_ == levelEnd()) return levels_.empty() ? Next::EndOfInput : Next::EndOfBlock;
  uint8_t tag = static_cast<uint8_t>(bytes_[pos_]);
  if (binary::isValueTag(tag)) {
    if (levels_.empty()) fail("expected a block, found a value outside any block");
    return failed() ? Next::Error : Next::Value;
  }
  if (tag == binary::kLeafBlockTag || tag == binary::kNestingBlockTag) return peekBlock(tag);
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", tag);
  fail(std::string("unknown item tag ") + hex +
       " (expected a value tag 0x01-0x06 or a block tag 0x10/0x11)");
  return Next::Error;
}

BlockReader::Next BinaryReader::peekBlock(uint8_t tag) {
  // Leaf blocks are written without children, so a block tag inside one means the data is damaged.
  if (!levels_.empty() && levels_.back().leaf) {
    fail("a leaf block holds a nested block (expected values only)");
    return Next::Error;
  }
  size_t left = levelEnd() - pos_;
  if (left < binary::kBlockHeaderSize) {
    fail("truncated block header: expected 9 bytes, found " + std::to_string(left));
    return Next::Error;
  }
  LWID id = static_cast<LWID>(bigEndian(bytes_.substr(pos_ + 1, 4)));
  uint64_t size = bigEndian(bytes_.substr(pos_ + 5, 4));
  if (id == 0) {
    fail("block id 0 is reserved (expected a four-character id)");
    return Next::Error;
  }
  // The size counts only content, so it is checked against what is left after the 9-byte header:
  // with 20 bytes left at the tag, a size of 12 fails because 11 remain.
  left -= binary::kBlockHeaderSize;
  if (size > left) {
    fail("block " + quotedId(id) + " of " + std::to_string(size) + " bytes runs past the end of " +
         (levels_.empty() ? std::string("the data") : std::string("its parent block")) + " (" +
         std::to_string(left) + " bytes left)");
    return Next::Error;
  }
  // Nothing is consumed yet; enter and skip rely on these fields being set by the latest peek.
  head_ = BlockHead{id, {}};
  headContent_ = pos_ + binary::kBlockHeaderSize;
  headEnd_ = headContent_ + size;
  headLeaf_ = tag == binary::kLeafBlockTag;
  return Next::Block;
}

bool BinaryReader::take(size_t count, std::string_view what, std::string_view &out) {
  size_t left = levelEnd() - pos_;
  if (count > left) {
    return fail("expected " + std::string(what) + " of " + std::to_string(count) +
                " bytes, found only " + std::to_string(left) + " before the end of the block");
  }
  out = bytes_.substr(pos_, count);
  pos_ += count;
  return true;
}

bool BinaryReader::readPayload(ValueType type, Value &out) {
  size_t start = pos_;
  std::string_view raw;
  std::string what = describeType(type);
  // The tag byte is taken with the payload and dropped by substr(1); for Str, the four bytes taken
  // are its length.
  if (!take(1 + binary::fixedSize(type), what, raw)) return false;
  uint64_t bits = bigEndian(raw.substr(1));
  switch (type) {
    case ValueType::U1:
      out = static_cast<uint8_t>(bits);
      break;
    case ValueType::I2:
      // Going through uint16_t makes the sign come from the stored bits: FF FE reads as -2.
      out = static_cast<int16_t>(static_cast<uint16_t>(bits));
      break;
    case ValueType::U4:
      out = static_cast<uint32_t>(bits);
      break;
    case ValueType::FP: {
      uint32_t narrow = static_cast<uint32_t>(bits);
      float f;
      std::memcpy(&f, &narrow, sizeof f);
      out = f;
      break;
    }
    case ValueType::DP: {
      double d;
      std::memcpy(&d, &bits, sizeof d);
      out = d;
      break;
    }
    case ValueType::Str: {
      // The length is checked against what is left before anything is allocated.
      size_t left = levelEnd() - pos_;
      if (bits > left) {
        // Rewound to the tag, so the error's offset points at the string's start.
        pos_ = start;
        return fail("string of " + std::to_string(bits) +
                    " bytes runs past the end of its block (" + std::to_string(left) +
                    " bytes left)");
      }
      out = std::string(bytes_.substr(pos_, bits));
      pos_ += bits;
      break;
    }
  }
  return true;
}

bool BinaryReader::read(ValueType want, Value &out) {
  if (peek() != Next::Value) return false;
  ValueType found = binary::tagType(static_cast<uint8_t>(bytes_[pos_]));
  // A value of another type is left unread after noteMismatch records it, so the caller can still
  // read or skip it.
  if (found != want) {
    noteMismatch(want, describeType(found));
    return false;
  }
  return readPayload(found, out);
}

bool BinaryReader::readAny(Value &out) {
  if (peek() != Next::Value) return false;
  return readPayload(binary::tagType(static_cast<uint8_t>(bytes_[pos_])), out);
}

bool BinaryReader::enter() {
  if (peek() != Next::Block) return false;
  if (depth() == kMaxDepth) {
    return fail("block " + quotedId(head_.id) + " is nested deeper than " +
                std::to_string(kMaxDepth) + " levels");
  }
  // The block's end and leaf flag now bound every read until leave; pos_ moves to the content,
  // past the header.
  levels_.push_back({headEnd_, headLeaf_});
  pos_ = headContent_;
  return true;
}

void BinaryReader::leave() {
  if (levels_.empty() || failed()) return;
  // Jumps to the block's end, so anything the caller did not read inside it is passed over.
  pos_ = levels_.back().end;
  levels_.pop_back();
}

void BinaryReader::closeBlock() {
  leave();
}

void BinaryReader::skip() {
  switch (peek()) {
    case Next::Value: {
      Value ignored;
      readAny(ignored);
      break;
    }
    case Next::Block:
      // A block is passed over whole, nested blocks included, without its content being checked.
      pos_ = headEnd_;
      break;
    default:
      break;
  }
}

}  // namespace host::blocks
