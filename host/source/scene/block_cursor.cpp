/*
 * Implements BlockCursor on top of a BlockReader. next() enters blocks after checking them against
 * an allowed list and pushes their names onto open_, so errors can name the innermost block; end()
 * and endLeaf() leave them again. The value readers try the accepted value types in order and, on
 * a mismatch, describe what was found instead. captureRest copies plug-in blocks into Block trees,
 * counting items against kMaxTreeItems. Every failure throws SceneError with the reader's
 * location.
 */
#include "block_cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/blocks/text_writer.h"
#include "host/blocks/tree.h"
#include "host/scene/scene_error.h"

namespace host::scene {

using blocks::BlockReader;
using blocks::Value;
using blocks::ValueType;

BlockCursor::BlockCursor(BlockReader &reader, const LWBlockIdent *idents)
    : reader_(reader), vocabulary_(idents) {}

std::string BlockCursor::nameOf(const blocks::BlockHead &head) const {
  if (!head.token.empty()) return head.token;
  char hex[16];
  // A block with no token is named by its id in hex, so id 0x10 gives "$00000010".
  std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(head.id));
  return hex;
}

std::string BlockCursor::listOf(std::initializer_list<LWID> ids) const {
  std::string list;
  for (LWID id : ids) {
    if (!list.empty()) list += ", ";
    list += vocabulary_.tokenFor(id);
  }
  return list;
}

void BlockCursor::failReader() const {
  // A reader that has failed reports its own error. Otherwise the input ended early.
  throw SceneError(reader_.failed() ? reader_.error() : where() + ": unexpected end of the input");
}

void BlockCursor::fail(const std::string &what) const {
  failAt(where(), what);
}

void BlockCursor::failAt(const std::string &place, const std::string &what) const {
  // At the top level the block part of the message is left out.
  throw SceneError(place + ": " + (open_.empty() ? "" : open_.back() + ": ") + what);
}

void BlockCursor::failIn(const std::string &place, const std::string &block,
                         const std::string &what) const {
  throw SceneError(place + ": " + block + ": " + what);
}

LWID BlockCursor::next(std::initializer_list<LWID> allowed) {
  switch (reader_.peek()) {
    case BlockReader::Next::Block: {
      const blocks::BlockHead head = vocabulary_.resolve(reader_.head());
      // Id 0 is refused even when it is listed, because a return of 0 means the end of the level.
      if (std::find(allowed.begin(), allowed.end(), head.id) == allowed.end() || head.id == 0) {
        const std::string inside = open_.empty() ? "at the top level" : "in " + open_.back();
        const std::string expected =
            allowed.size() == 0 ? "nothing more" : "one of " + listOf(allowed);
        throw SceneError(where() + ": unexpected block '" + nameOf(head) + "' " + inside +
                         " (expected " + expected + ")");
      }
      if (!reader_.enter()) failReader();
      // The name is pushed only after enter() succeeds, so open_ stays in step with the reader's
      // depth.
      open_.push_back(nameOf(head));
      return head.id;
    }
    case BlockReader::Next::Value: {
      const std::string place = where();
      Value found;
      reader_.readAny(found);
      // The place is taken before the value is read, so the message points at the value and can
      // show it.
      failAt(place, "unexpected value " + blocks::formatValue(found));
    }
    case BlockReader::Next::EndOfBlock:
    case BlockReader::Next::EndOfInput:
      // Both cases return 0. The caller then leaves the block with end().
      return 0;
    case BlockReader::Next::Error:
      break;
  }
  failReader();
}

void BlockCursor::end() {
  reader_.leave();
  if (reader_.failed()) failReader();
  open_.pop_back();
}

void BlockCursor::endLeaf() {
  // An empty allowed list makes any block or value fail, so only the end of the block passes.
  next({});
  end();
}

bool BlockCursor::atValue() {
  const BlockReader::Next next = reader_.peek();
  if (next == BlockReader::Next::Error) failReader();
  return next == BlockReader::Next::Value;
}

void BlockCursor::failExpected(const std::string &expected) {
  const std::string place = where();
  switch (reader_.peek()) {
    case BlockReader::Next::Value: {
      Value found;
      reader_.readAny(found);
      failAt(place, "expected " + expected + ", found " + blocks::formatValue(found));
    }
    case BlockReader::Next::Block:
      failAt(place, "expected " + expected + ", found block '" +
                        nameOf(vocabulary_.resolve(reader_.head())) + "'");
    case BlockReader::Next::Error:
      failReader();
    default:
      failAt(place, "expected " + expected + ", found the end of the block");
  }
}

double BlockCursor::number(const std::string &expected) {
  // The reader is asked for each type in this order, and the first successful read is used.
  static constexpr ValueType kNumeric[] = {ValueType::DP, ValueType::FP, ValueType::U4,
                                           ValueType::I2, ValueType::U1};
  const std::string place = where();
  Value value;
  for (ValueType type : kNumeric) {
    if (!reader_.read(type, value)) continue;
    const double number = std::visit(
        [](const auto &v) -> double {
          // Value alternatives that are not arithmetic would give 0.0, but only numeric types are
          // requested here.
          if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>) return double(v);
          return 0.0;
        },
        value);
    // NaN and infinities are rejected, reported at the place where the value starts.
    if (!std::isfinite(number))
      failAt(place, "expected " + expected + ", found a non-finite number");
    return number;
  }
  failExpected(expected);
}

std::uint32_t BlockCursor::count(const std::string &expected) {
  Value value;
  // Only U4 and U1 are accepted; any other integer type fails even when its value is small.
  if (reader_.read(ValueType::U4, value)) return std::get<uint32_t>(value);
  if (reader_.read(ValueType::U1, value)) return std::get<uint8_t>(value);
  failExpected(expected);
}

bool BlockCursor::flag(const std::string &expected) {
  const std::string place = where();
  const std::uint32_t value = count(expected);
  // Only 0 and 1 pass. A 2 fails with the number shown.
  if (value > 1) failAt(place, "expected " + expected + ", found " + std::to_string(value));
  return value == 1;
}

std::string BlockCursor::text(const std::string &expected) {
  Value value;
  if (reader_.read(ValueType::Str, value)) return std::get<std::string>(value);
  failExpected(expected);
}

Vec3 BlockCursor::vec3(const std::string &expected) {
  Vec3 v;
  // All three components share one expected text, so an error does not say which component failed.
  for (double &c : v) c = number(expected);
  return v;
}

std::vector<blocks::Block> BlockCursor::captureRest() {
  std::vector<blocks::Block> nested;
  while (reader_.peek() == BlockReader::Next::Block) {
    const blocks::BlockHead head = blocks::Vocabulary().resolve(reader_.head());
    // The place is taken before entering, so it points at the start of the block.
    std::string place = reader_.where();
    if (!reader_.enter()) failReader();
    nested.push_back(captureEntered(head, std::move(place)));
  }
  // Once the nested blocks run out, a remaining value makes endLeaf fail.
  endLeaf();
  return nested;
}

blocks::Block BlockCursor::captureEntered(blocks::BlockHead head, std::string place) {
  blocks::Block block(head.id, head.token);
  block.where = std::move(place);
  for (;;) {
    // captured_ counts every value, nested block and block end across all captures by this cursor.
    // It is never reset, so it caps the total amount of saved data.
    if (++captured_ > blocks::kMaxTreeItems) fail("more saved data than a scene may hold");
    switch (reader_.peek()) {
      case BlockReader::Next::Value: {
        Value value;
        reader_.readAny(value);
        block.items.emplace_back(std::move(value));
        break;
      }
      case BlockReader::Next::Block: {
        const blocks::BlockHead nested = blocks::Vocabulary().resolve(reader_.head());
        std::string place = reader_.where();
        if (!reader_.enter()) failReader();
        block.items.emplace_back(captureEntered(nested, std::move(place)));
        break;
      }
      case BlockReader::Next::EndOfBlock:
        reader_.leave();
        return block;
      default:
        // End of input or a reader error inside a captured block fails.
        failReader();
    }
  }
}

}  // namespace host::scene
