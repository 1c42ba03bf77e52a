/*
 * Maps light types and falloffs to and from their names with tables indexed by enum value, and
 * compares two lights field by field.
 */
#include "host/scene/light.h"

#include <iterator>

namespace host::scene {
namespace {

constexpr const char *kLightTypeNames[] = {"Distant", "Point", "Spot", "Linear", "Area"};
constexpr const char *kFalloffNames[] = {"None", "Linear", "InverseDistance",
                                         "InverseDistanceSquared"};

}  // namespace

const char *toString(LightType type) {
  // The table order must match LightType's values, because toString indexes the table directly and
  // parseLightType casts the matching index back.
  return kLightTypeNames[static_cast<int>(type)];
}

std::optional<LightType> parseLightType(std::string_view text) {
  for (int i = 0; i < static_cast<int>(std::size(kLightTypeNames)); ++i) {
    // Matching is exact and case-sensitive. Unknown text gives nullopt.
    if (text == kLightTypeNames[i]) return static_cast<LightType>(i);
  }
  return std::nullopt;
}

const char *toString(LightFalloff falloff) {
  return kFalloffNames[static_cast<int>(falloff)];
}

std::optional<LightFalloff> parseLightFalloff(std::string_view text) {
  for (int i = 0; i < static_cast<int>(std::size(kFalloffNames)); ++i) {
    if (text == kFalloffNames[i]) return static_cast<LightFalloff>(i);
  }
  return std::nullopt;
}

bool Light::operator==(const Light &other) const {
  return type == other.type && color == other.color && intensity == other.intensity &&
         coneAngle == other.coneAngle && edgeAngle == other.edgeAngle && falloff == other.falloff &&
         range == other.range;
}

}  // namespace host::scene
