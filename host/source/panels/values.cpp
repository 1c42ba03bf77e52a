/*
 * Maps a panel data-type name to a ValueType, reads and copies values from the raw pointers a
 * module hands over, and prints them. It also packs a Value into the storage a module's set
 * callback reads. Names ending in "-env" are envelope forms of the same base type. ValueArgument
 * keeps the converted value, so the pointer it gives stays usable while the object lives.
 */
#include "host/panels/values.h"

#include <ostream>
#include <sstream>
#include <stdexcept>

namespace host::panels {
namespace {

constexpr std::string_view kEnvelopeSuffix = "-env";

std::string_view baseType(std::string_view dataType) {
  // The name must be longer than the suffix: "float-env" gives "float", while "-env" alone stays
  // as it is and is not an envelope type.
  if (dataType.size() > kEnvelopeSuffix.size() &&
      dataType.substr(dataType.size() - kEnvelopeSuffix.size()) == kEnvelopeSuffix) {
    dataType.remove_suffix(kEnvelopeSuffix.size());
  }
  return dataType;
}

const char *typeOfValue(const Value &value) {
  // The index order matches the alternatives the printing code reads: int, double, string, then
  // Color.
  switch (value.index()) {
    case 0:
      return "integer";
    case 1:
      return "float";
    case 2:
      return "string";
    default:
      return "color";
  }
}

[[noreturn]] void mismatch(ValueType type, const Value &value) {
  throw std::invalid_argument(std::string("a ") + typeOfValue(value) + " value given where a " +
                              toString(type) + " is expected");
}

}  // namespace

bool isEnvelopeType(std::string_view dataType) {
  // True only when baseType removed the suffix.
  return baseType(dataType).size() != dataType.size();
}

ValueType valueTypeOf(std::string_view dataType) {
  std::string_view base = baseType(dataType);
  if (base == "integer") return ValueType::Integer;
  // Percent, distance, angle and time values are all read as doubles.
  if (base == "float" || base == "percent" || base == "distance" || base == "angle" ||
      base == "time") {
    return ValueType::Float;
  }
  if (base == "string") return ValueType::String;
  // float3 is held as three numbers, just like a colour.
  if (base == "color" || base == "float3") return ValueType::Color;
  return ValueType::Unknown;
}

const char *toString(ValueType type) {
  switch (type) {
    case ValueType::Integer:
      return "integer";
    case ValueType::Float:
      return "float";
    case ValueType::String:
      return "string";
    case ValueType::Color:
      return "color";
    case ValueType::Unknown:
      break;
  }
  return "unknown";
}

std::ostream &operator<<(std::ostream &out, const Value &value) {
  if (auto *integer = std::get_if<int>(&value)) return out << *integer;
  if (auto *real = std::get_if<double>(&value)) return out << *real;
  if (auto *text = std::get_if<std::string>(&value)) return out << '"' << *text << '"';
  const Color &color = std::get<Color>(value);
  // Strings print in quotes and colours as (r, g, b), so toText gives the same form.
  return out << '(' << color[0] << ", " << color[1] << ", " << color[2] << ')';
}

std::string toText(const Value &value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::optional<Value> readValue(ValueType type, const void *pointer) {
  if (type == ValueType::Unknown) {
    throw std::invalid_argument("the host cannot read a value of an unknown type");
  }
  // An unknown type throws even for a null pointer; a known type with a null pointer gives
  // nullopt.
  if (!pointer) return std::nullopt;
  return copyValue(type, pointer);
}

Value copyValue(ValueType type, const void *pointer) {
  switch (type) {
    case ValueType::Integer:
      // The pointer must match the type: an int, a double, a zero-ended string, or three doubles
      // for a colour.
      return *static_cast<const int *>(pointer);
    case ValueType::Float:
      return *static_cast<const double *>(pointer);
    case ValueType::String:
      return std::string(static_cast<const char *>(pointer));
    case ValueType::Color: {
      const double *components = static_cast<const double *>(pointer);
      return Color{components[0], components[1], components[2]};
    }
    case ValueType::Unknown:
      break;
  }
  throw std::invalid_argument("the host cannot copy a value of an unknown type");
}

ValueArgument::ValueArgument(ValueType type, const Value &value) : type_(type) {
  switch (type) {
    case ValueType::Integer:
      if (!std::holds_alternative<int>(value)) mismatch(type, value);
      integer_ = std::get<int>(value);
      return;
    case ValueType::Float:
      // A Float accepts an int and widens it, so 3 becomes 3.0; no other type is converted.
      if (auto *integer = std::get_if<int>(&value)) {
        real_ = *integer;
        return;
      }
      if (!std::holds_alternative<double>(value)) mismatch(type, value);
      real_ = std::get<double>(value);
      return;
    case ValueType::String:
      if (!std::holds_alternative<std::string>(value)) mismatch(type, value);
      text_ = std::get<std::string>(value);
      return;
    case ValueType::Color:
      if (!std::holds_alternative<Color>(value)) mismatch(type, value);
      color_ = std::get<Color>(value);
      return;
    case ValueType::Unknown:
      break;
  }
  throw std::invalid_argument("the host cannot write a value of an unknown type");
}

void *ValueArgument::pointer() {
  switch (type_) {
    case ValueType::Integer:
      return &integer_;
    case ValueType::Float:
      return &real_;
    case ValueType::String:
      // Points into text_'s own buffer, so it is usable only while this object lives and text_ is
      // unchanged.
      return text_.data();
    case ValueType::Color:
      // Colour components lie next to each other, the layout copyValue reads back.
      return color_.data();
    case ValueType::Unknown:
      break;
  }
  return nullptr;
}

}  // namespace host::panels
