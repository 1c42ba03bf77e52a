// What makes a light item a light: its kind, colour and strength.
#ifndef HOST_SCENE_LIGHT_H
#define HOST_SCENE_LIGHT_H

#include <optional>
#include <string_view>

#include "host/scene/vec.h"

namespace host::scene {

// Numbered as the application numbers its light types.
enum class LightType { Distant = 0, Point = 1, Spot = 2, Linear = 3, Area = 4 };

// "Distant", "Point", "Spot", "Linear", "Area".
const char *toString(LightType type);
// The type of one of those names (exact spelling); none for any other text.
std::optional<LightType> parseLightType(std::string_view text);

// A light shines along its item's +Z axis (distant and spot lights); its
// placement is the item's transform.
struct Light {
  LightType type = LightType::Distant;
  Vec3 color{1.0, 1.0, 1.0};
  double intensity = 1.0;   // 1.0 is 100 %
  double coneAngle = 30.0;  // spot lights: half-angle of the cone, degrees
  double edgeAngle = 5.0;   // spot lights: width of the soft edge, degrees

  bool operator==(const Light &other) const;
};

}  // namespace host::scene

#endif
