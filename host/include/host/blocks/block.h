// The host's model of stored data: a tree of nested blocks holding typed values.
// Both encodings (binary and text) read into and write from this one model.
#ifndef HOST_BLOCKS_BLOCK_H
#define HOST_BLOCKS_BLOCK_H

#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include <lwsdk/types.h>

namespace host::blocks {

// Deepest nesting that readers accept and writers produce: a block at depth
// 64 may hold values but no further blocks. Real data nests a handful deep;
// the cap keeps hostile input from exhausting the stack.
inline constexpr int kMaxDepth = 64;

// The value types of the load and save state records, in the order of the
// alternatives of `Value`.
enum class ValueType : uint8_t { U1, I2, U4, FP, DP, Str };

// One typed value. The alternative's index is the ValueType.
using Value = std::variant<uint8_t, int16_t, uint32_t, float, double, std::string>;

inline ValueType typeOf(const Value &value) {
  return static_cast<ValueType>(value.index());
}

// The name of a type as the text encoding spells it: "u8", "i16", "u32",
// "f32", "f64" or "string".
const char *typeName(ValueType type);
// "a u32 value", "a string": how messages speak of a type.
std::string describeType(ValueType type);

// Equal types and equal contents. Floating values compare by their bits, so
// that 0.0 and -0.0 differ, except that any NaN equals any NaN (the text
// encoding does not keep NaN payloads).
bool sameValue(const Value &a, const Value &b);

class Item;

// A block: a four-character id, the token that names it in text, and an
// ordered list of items. A block is a plain value: copies are deep.
struct Block {
  LWID id = 0;
  std::string token;
  std::vector<Item> items;
  // Where the block was read from ("scene.txt:12"), for messages about it;
  // empty when it was made in memory. Not part of the block's value.
  std::string where;

  Block();
  Block(LWID id, std::string token, std::vector<Item> items = {});
  Block(const Block &);
  Block(Block &&) noexcept;
  Block &operator=(const Block &);
  Block &operator=(Block &&) noexcept;
  ~Block();

  // Appends an item and returns this block, for building trees in one expression.
  Block &add(Item item);
  // True when the block holds no nested block.
  bool isLeaf() const;
};

// One entry of a block: a value or a nested block.
class Item {
 public:
  Item(uint8_t value) : content_(Value(value)) {}
  Item(int16_t value) : content_(Value(value)) {}
  Item(uint32_t value) : content_(Value(value)) {}
  Item(float value) : content_(Value(value)) {}
  Item(double value) : content_(Value(value)) {}
  Item(std::string value) : content_(Value(std::move(value))) {}
  Item(const char *value) : content_(Value(std::string(value))) {}
  Item(Value value) : content_(std::move(value)) {}
  Item(Block block) : content_(std::move(block)) {}

  bool isBlock() const { return content_.index() == 1; }
  // The value; only when !isBlock().
  const Value &value() const { return std::get<Value>(content_); }
  // The nested block; only when isBlock().
  const Block &block() const { return std::get<Block>(content_); }
  Block &block() { return std::get<Block>(content_); }

 private:
  std::variant<Value, Block> content_;
};

// Deep equality of ids, tokens and items (values as sameValue).
bool operator==(const Block &a, const Block &b);
bool operator!=(const Block &a, const Block &b);
bool operator==(const Item &a, const Item &b);
bool operator!=(const Item &a, const Item &b);

// Prints a block in the text encoding (used by test failure messages).
void PrintTo(const Block &block, std::ostream *out);
std::ostream &operator<<(std::ostream &out, const Block &block);

}  // namespace host::blocks

#endif
