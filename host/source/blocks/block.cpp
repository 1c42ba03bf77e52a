/*
 * Gives each value type a printed name and a description with its article, and compares values,
 * items and blocks for equality. Blocks and items compare recursively: two blocks match when id,
 * token and item lists match, and each item compares either as a nested block or as a value
 * through sameValue. Both printers render a block through toText of a one-element list.
 */
#include "host/blocks/block.h"

#include <cmath>
#include <cstring>
#include <ostream>

#include "host/blocks/tree.h"

namespace host::blocks {

const char *typeName(ValueType type) {
  switch (type) {
    case ValueType::U1:
      return "u8";
    case ValueType::I2:
      return "i16";
    case ValueType::U4:
      return "u32";
    case ValueType::FP:
      return "f32";
    case ValueType::DP:
      return "f64";
    case ValueType::Str:
      return "string";
  }
  return "?";
}

std::string describeType(ValueType type) {
  if (type == ValueType::Str) return "a string";
  // The article follows the spoken name. i16, f32 and f64 begin with a vowel sound and u8 and u32
  // do not, so I2 gives "an i16 value" and U1 gives "a u8 value".
  bool vowel = type == ValueType::I2 || type == ValueType::FP || type == ValueType::DP;
  return std::string(vowel ? "an " : "a ") + typeName(type) + " value";
}

namespace {

template <typename Float, typename Bits>
bool sameFloat(Float a, Float b) {
  // Any two NaNs count as equal, whatever their payload. Other values compare by bit pattern, so
  // 0.0 and -0.0 differ.
  if (std::isnan(a) && std::isnan(b)) return true;
  Bits x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

}  // namespace

bool sameValue(const Value &a, const Value &b) {
  // Values of different alternatives never match, so a u8 1 differs from a u32 1. This check also
  // ensures the std::get on b below finds the same alternative as a.
  if (a.index() != b.index()) return false;
  if (auto *f = std::get_if<float>(&a)) return sameFloat<float, uint32_t>(*f, std::get<float>(b));
  if (auto *d = std::get_if<double>(&a)) {
    return sameFloat<double, uint64_t>(*d, std::get<double>(b));
  }
  return a == b;
}

Block::Block() = default;
Block::Block(LWID id, std::string token, std::vector<Item> items)
    : id(id), token(std::move(token)), items(std::move(items)) {}
Block::Block(const Block &) = default;
Block::Block(Block &&) noexcept = default;
Block &Block::operator=(const Block &) = default;
Block &Block::operator=(Block &&) noexcept = default;
Block::~Block() = default;

Block &Block::add(Item item) {
  items.push_back(std::move(item));
  return *this;
}

bool Block::isLeaf() const {
  for (const Item &item : items) {
    // A block with no items also counts as a leaf.
    if (item.isBlock()) return false;
  }
  return true;
}

bool operator==(const Item &a, const Item &b) {
  if (a.isBlock() != b.isBlock()) return false;
  return a.isBlock() ? a.block() == b.block() : sameValue(a.value(), b.value());
}
bool operator!=(const Item &a, const Item &b) {
  return !(a == b);
}

bool operator==(const Block &a, const Block &b) {
  return a.id == b.id && a.token == b.token && a.items == b.items;
}
bool operator!=(const Block &a, const Block &b) {
  return !(a == b);
}

void PrintTo(const Block &block, std::ostream *out) {
  *out << toText({block});
}

std::ostream &operator<<(std::ostream &out, const Block &block) {
  return out << toText({block});
}

}  // namespace host::blocks
