// The values that travel along connections: the layout of each connection
// type, a value of any type kept with its type, and the conversions the
// editor makes when an output feeds an input of another numeric type.
#ifndef HOST_NODES_VALUE_H
#define HOST_NODES_VALUE_H

#include <cstddef>
#include <iosfwd>

#include <lwsdk/node.h>

namespace host::nodes {

// Bytes a value of `type` occupies in a caller's buffer: 24 for colour and
// vector (double[3]), 8 for scalar, 4 for integer (int), 104 for material
// (LWNodalMaterial). 0 for types that carry no value (NOT_SET, NOT_FUNCTION,
// numbers the host does not know).
std::size_t valueSize(ConnectionType type);

// True for the five types a connection can carry.
bool isValueType(ConnectionType type);

// "colour", "scalar", "vector", "integer", "material", "function", "unset";
// "type N" for numbers the host does not know.
const char *typeName(ConnectionType type);

// Whether an output of type `from` may feed an input of type `to`. Like the
// application's editor, the host converts among the four numeric types:
//   - colour <-> vector: component for component;
//   - scalar or integer -> colour or vector: the number in all three components;
//   - colour or vector -> scalar: the mean of the three components;
//   - scalar -> integer: truncated toward zero, saturated to the int range,
//     NaN as 0 (colour and vector go through the mean first);
//   - integer -> scalar: exact.
// A material only connects to a material; function and unset types connect
// to nothing.
bool canConvert(ConnectionType from, ConnectionType to);

// Writes `source` (of type `from`) into `target` as type `to`. Only for pairs
// that canConvert() accepts; other pairs leave `target` untouched. Allocates
// nothing: safe on the per-sample path. `source` and `target` may be equal.
void convertValue(ConnectionType from, const void *source, ConnectionType to, void *target);

// Room for a value of any connection type, aligned for doubles.
union ValueStorage {
  double doubles[13];
  int integer;
  LWNodalMaterial material;
};

// A value of any connection type, kept with its type: native nodes' settings
// and the results tests read back. A default value is unset and empty.
class TypedValue {
 public:
  TypedValue() : storage_{} {}

  static TypedValue colour(double r, double g, double b);
  static TypedValue scalar(double value);
  static TypedValue vector(double x, double y, double z);
  static TypedValue integer(int value);
  static TypedValue material(const LWNodalMaterial &value);
  // All zero (black, 0, a material with black shading and no transparency).
  // Unset for a type that carries no value.
  static TypedValue zero(ConnectionType type);

  ConnectionType type() const { return type_; }
  bool isSet() const { return type_ != NOT_SET; }

  // The value in the layout of its type, ready to hand to a node or to
  // copy from an evaluation.
  const void *data() const { return &storage_; }
  void *data() { return &storage_; }

  // The value as doubles: 3 for colour and vector, 1 for scalar and integer,
  // 13 for material (in LWNodalMaterial's order), 0 when unset.
  int componentCount() const;
  double component(int index) const;
  // Sets component `index` (see componentCount()); integers are truncated as
  // by convertValue(). Ignored out of range.
  void setComponent(int index, double value);

  // This value converted (canConvert()); unset when the types do not convert.
  TypedValue convertedTo(ConnectionType type) const;

  // Same type and same bytes of the value.
  friend bool operator==(const TypedValue &a, const TypedValue &b);
  friend bool operator!=(const TypedValue &a, const TypedValue &b) { return !(a == b); }

 private:
  ConnectionType type_ = NOT_SET;
  ValueStorage storage_;
};

// "colour(1, 0.5, 0)", "integer(5)", "unset": for test failure messages.
std::ostream &operator<<(std::ostream &out, const TypedValue &value);

}  // namespace host::nodes

#endif
