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

// How a light weakens with distance, numbered as the application numbers
// its falloff types. Distant lights never fall off.
enum class LightFalloff { None = 0, Linear = 1, InverseDistance = 2, InverseDistanceSquared = 3 };

// "None", "Linear", "InverseDistance", "InverseDistanceSquared".
const char *toString(LightFalloff falloff);
// The falloff of one of those names (exact spelling); none for any other text.
std::optional<LightFalloff> parseLightFalloff(std::string_view text);

// A light shines along its item's +Z axis (distant and spot lights); its
// placement is the item's transform. A linear light is a line along the
// item's X axis, an area light a square across its X and Y axes, 1 m long
// or wide at scale 1: the item's scale sizes them.
struct Light {
  LightType type = LightType::Distant;
  Vec3 color{1.0, 1.0, 1.0};
  double intensity = 1.0;   // 1.0 is 100 %
  double coneAngle = 30.0;  // spot lights: half-angle of the cone, degrees
  double edgeAngle = 5.0;   // spot lights: width of the soft edge, degrees
  LightFalloff falloff = LightFalloff::None;
  // The falloff's range: where a linear falloff reaches 0, the distance at
  // which an inverse falloff gives the full intensity. Above 0.
  double range = 1.0;

  bool operator==(const Light &other) const;
};

}  // namespace host::scene

#endif
