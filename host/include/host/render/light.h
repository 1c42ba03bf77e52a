// The scene's lights in world space, and the light each sends to a point.
#ifndef HOST_RENDER_LIGHT_H
#define HOST_RENDER_LIGHT_H

#include <vector>

#include <lwsdk/types.h>

#include "host/render/colour.h"
#include "host/render/vec3.h"
#include "host/scene/light.h"
#include "host/scene/scene.h"

namespace host::render {

// A light item placed in the world. Lights have no falloff with distance
// (the application's default). Linear and area lights shine from their
// position as point lights do: their extent is not modelled.
struct Light {
  LWItemID item = LWITEM_NULL;
  scene::LightType type = scene::LightType::Distant;
  Vec3 position;
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit; where distant and spot lights shine
  Colour colour{1.0f, 1.0f, 1.0f};   // the light's colour times its intensity
  // Spot lights: cosines of the cone's half-angle and of the angle inside
  // which the light is at full strength (the cone less its soft edge).
  float cosCone = 0.0f;
  float cosFullStrength = 0.0f;
};

// What a light sends to a point.
struct Incoming {
  Vec3 towardsLight;  // unit
  // How far the light is along towardsLight; infinite for a distant light.
  float distance = 0.0f;
  Colour colour;  // black outside a spot's cone
};

// Every light item of the scene, in scene order, placed by worldTransform:
// the item's origin is the light's position, its +Z axis the direction.
std::vector<Light> collectLights(const scene::Scene &scene);

// The light arriving at `point`, before any occlusion. Reads only.
Incoming illuminate(const Light &light, Vec3 point);

}  // namespace host::render

#endif
