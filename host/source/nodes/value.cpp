/*
 * Defines value sizes, type names and the conversions between connection types, plus TypedValue, a
 * tagged value of one such type. Colour, vector, scalar and integer convert freely among
 * themselves. Material converts only to itself, and the other types convert to nothing. A triple
 * feeding a single number gives its mean, a single number feeding a triple is repeated three
 * times, and doubles reaching an integer are truncated toward zero and clamped.
 */
#include "host/nodes/value.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>

namespace host::nodes {
namespace {

bool isTriple(ConnectionType type) {
  return type == NOT_COLOR || type == NOT_VECTOR;
}

bool isNumber(ConnectionType type) {
  return type == NOT_SCALAR || type == NOT_INTEGER;
}

bool isNumeric(ConnectionType type) {
  return isTriple(type) || isNumber(type);
}

int truncateToInt(double value) {
  // Examples: 2.7 gives 2, -2.7 gives -2, NaN gives 0 and 1e12 gives the largest int.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(value);
}

// The one number a numeric value stands for when it feeds a single number.
double asNumber(ConnectionType type, const void *source) {
  if (type == NOT_INTEGER) return *static_cast<const int *>(source);
  const double *d = static_cast<const double *>(source);
  if (type == NOT_SCALAR) return d[0];
  // A colour (0.2, 0.4, 0.6) stands for 0.4.
  return (d[0] + d[1] + d[2]) / 3.0;
}

}  // namespace

std::size_t valueSize(ConnectionType type) {
  switch (type) {
    case NOT_COLOR:
    case NOT_VECTOR:
      return 3 * sizeof(double);
    case NOT_SCALAR:
      return sizeof(double);
    case NOT_INTEGER:
      return sizeof(int);
    case NOT_MATERIAL:
      return sizeof(LWNodalMaterial);
    default:
      // Unset, function and unknown types have size 0, which isValueType and declarable rely on to
      // refuse them.
      return 0;
  }
}

bool isValueType(ConnectionType type) {
  return valueSize(type) != 0;
}

const char *typeName(ConnectionType type) {
  switch (type) {
    case NOT_SET:
      return "unset";
    case NOT_COLOR:
      return "colour";
    case NOT_SCALAR:
      return "scalar";
    case NOT_VECTOR:
      return "vector";
    case NOT_INTEGER:
      return "integer";
    case NOT_FUNCTION:
      return "function";
    case NOT_MATERIAL:
      return "material";
    default:
      return "unknown type";
  }
}

bool canConvert(ConnectionType from, ConnectionType to) {
  if (from == NOT_MATERIAL || to == NOT_MATERIAL) return from == to;
  return isNumeric(from) && isNumeric(to);
}

void convertValue(ConnectionType from, const void *source, ConnectionType to, void *target) {
  // A refused pair leaves the target untouched.
  if (!canConvert(from, to)) return;
  if (from == to) {
    std::memmove(target, source, valueSize(to));
  } else if (isTriple(to)) {
    double out[3];
    if (isTriple(from)) {
      std::memcpy(out, source, sizeof out);
    } else {
      // An integer 5 feeding a vector gives (5, 5, 5).
      out[0] = out[1] = out[2] = asNumber(from, source);
    }
    std::memcpy(target, out, sizeof out);
  } else if (to == NOT_SCALAR) {
    const double out = asNumber(from, source);
    std::memcpy(target, &out, sizeof out);
  } else {
    // A colour (0.2, 0.4, 0.6) feeding an integer becomes 0.4 and then 0.
    const int out = truncateToInt(asNumber(from, source));
    std::memcpy(target, &out, sizeof out);
  }
}

TypedValue TypedValue::colour(double r, double g, double b) {
  TypedValue value;
  value.type_ = NOT_COLOR;
  value.storage_.doubles[0] = r;
  value.storage_.doubles[1] = g;
  value.storage_.doubles[2] = b;
  return value;
}

TypedValue TypedValue::scalar(double scalar) {
  TypedValue value;
  value.type_ = NOT_SCALAR;
  value.storage_.doubles[0] = scalar;
  return value;
}

TypedValue TypedValue::vector(double x, double y, double z) {
  TypedValue value = colour(x, y, z);
  value.type_ = NOT_VECTOR;
  return value;
}

TypedValue TypedValue::integer(int integer) {
  TypedValue value;
  value.type_ = NOT_INTEGER;
  value.storage_.integer = integer;
  return value;
}

TypedValue TypedValue::material(const LWNodalMaterial &material) {
  TypedValue value;
  value.type_ = NOT_MATERIAL;
  value.storage_.material = material;
  return value;
}

TypedValue TypedValue::zero(ConnectionType type) {
  TypedValue value;
  // A non-value type leaves the value as default-constructed.
  if (isValueType(type)) value.type_ = type;
  return value;
}

int TypedValue::componentCount() const {
  switch (type_) {
    case NOT_COLOR:
    case NOT_VECTOR:
      return 3;
    case NOT_SCALAR:
    case NOT_INTEGER:
      return 1;
    case NOT_MATERIAL:
      return 13;
    default:
      return 0;
  }
}

double TypedValue::component(int index) const {
  if (index < 0 || index >= componentCount()) return 0.0;
  if (type_ == NOT_INTEGER) return storage_.integer;
  return storage_.doubles[index];
}

void TypedValue::setComponent(int index, double value) {
  if (index < 0 || index >= componentCount()) return;
  if (type_ == NOT_INTEGER) {
    // Integers take truncated values, so 3.9 is stored as 3.
    storage_.integer = truncateToInt(value);
  } else {
    storage_.doubles[index] = value;
  }
}

TypedValue TypedValue::convertedTo(ConnectionType type) const {
  // An impossible conversion returns a default-constructed value.
  if (!canConvert(type_, type)) return {};
  TypedValue out = zero(type);
  convertValue(type_, data(), type, out.data());
  return out;
}

bool operator==(const TypedValue &a, const TypedValue &b) {
  // Compares bytes, so 0.0 and -0.0 differ, and two values of a zero-size type are equal whenever
  // their types match.
  return a.type_ == b.type_ && std::memcmp(a.data(), b.data(), valueSize(a.type_)) == 0;
}

std::ostream &operator<<(std::ostream &out, const TypedValue &value) {
  if (!value.isSet()) return out << "unset";
  out << typeName(value.type()) << '(';
  for (int i = 0; i < value.componentCount(); ++i) {
    // Prints, for example, "colour(0.2, 0.4, 0.6)".
    out << (i ? ", " : "") << value.component(i);
  }
  return out << ')';
}

}  // namespace host::nodes
