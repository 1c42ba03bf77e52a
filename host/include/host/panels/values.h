// The values an XPanel shows, typed by the data description: what a module's
// get callback returns and what its set callback is given.
#ifndef HOST_PANELS_VALUES_H
#define HOST_PANELS_VALUES_H

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace host::panels {

// How a module passes a value of each type:
//   Integer  "integer"                                   int *
//   Float    "float", "percent", "distance", "angle",
//            "time"                                      double *
//   String   "string"                                    const char *
//   Color    "color", "float3"                           double[3]
// A type with the suffix "-env" ("percent-env", "color-env") is animatable:
// the module passes the parameter itself (its LWVParmID as the pointer) and
// the panel reads and writes the parameter's values, of the base type, with
// the host's parameter functions; the module's set is not called for it.
// Unknown is any other type: the host cannot read or write it.
enum class ValueType { Integer, Float, String, Color, Unknown };

ValueType valueTypeOf(std::string_view dataType);
bool isEnvelopeType(std::string_view dataType);
const char *toString(ValueType type);

using Color = std::array<double, 3>;
using Value = std::variant<int, double, std::string, Color>;

// 3, 0.25, "text" (quoted), (1, 0.5, 0).
std::ostream &operator<<(std::ostream &out, const Value &value);
std::string toText(const Value &value);

// Reads what a module's get returned. Null stays empty (the panel shows no
// value). Throws std::invalid_argument for ValueType::Unknown.
std::optional<Value> readValue(ValueType type, const void *pointer);

// The value in the form a module's set takes, for the duration of one call.
// Accepts an int where a float is expected; any other mismatch throws
// std::invalid_argument naming both types.
class ValueArgument {
 public:
  ValueArgument(ValueType type, const Value &value);
  ValueArgument(const ValueArgument &) = delete;
  ValueArgument &operator=(const ValueArgument &) = delete;
  void *pointer();

 private:
  ValueType type_;
  int integer_ = 0;
  double real_ = 0;
  std::string text_;
  Color color_{};
};

// A value of `type` copied from what a module passed (formSet).
Value copyValue(ValueType type, const void *pointer);

}  // namespace host::panels

#endif
