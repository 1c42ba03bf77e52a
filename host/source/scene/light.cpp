#include "host/scene/light.h"

#include <iterator>

namespace host::scene {
namespace {

constexpr const char *kLightTypeNames[] = {"Distant", "Point", "Spot", "Linear", "Area"};

}  // namespace

const char *toString(LightType type) {
  return kLightTypeNames[static_cast<int>(type)];
}

std::optional<LightType> parseLightType(std::string_view text) {
  for (int i = 0; i < static_cast<int>(std::size(kLightTypeNames)); ++i) {
    if (text == kLightTypeNames[i]) return static_cast<LightType>(i);
  }
  return std::nullopt;
}

bool Light::operator==(const Light &other) const {
  return type == other.type && color == other.color && intensity == other.intensity &&
         coneAngle == other.coneAngle && edgeAngle == other.edgeAngle;
}

}  // namespace host::scene
