/*
 * Turns the scene's light items into render lights and gives the direction, distance and colour of
 * light arriving at a point. collectLights bakes each light's world position, its +Z axis, colour
 * times intensity and the spot cone cosines once. illuminate reads these for each shading sample.
 */
#include "host/render/light.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/render/world_transform.h"

namespace host::render {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

Vec3 toVec3(const scene::Vec3 &v) {
  return {float(v[0]), float(v[1]), float(v[2])};
}

// 0 at the cone's edge, 1 inside the full-strength cone, a smooth step
// between (by cosine, which needs no arc cosine per sample).
float spotFactor(const Light &light, float cosAngle) {
  if (cosAngle <= light.cosCone) return 0.0f;
  // When the two cosines are equal the tests return before the division, so a hard edge never
  // divides by zero.
  if (cosAngle >= light.cosFullStrength) return 1.0f;
  const float x = (cosAngle - light.cosCone) / (light.cosFullStrength - light.cosCone);
  return x * x * (3.0f - 2.0f * x);
}

}  // namespace

std::vector<Light> collectLights(const scene::Scene &scene) {
  std::vector<Light> lights;
  for (const auto &item : scene.items()) {
    if (item->type != scene::ItemType::Light) continue;
    const Affine world = worldTransform(scene, *item);
    const scene::Light &source = item->light;
    Light light;
    light.item = item->id;
    light.type = source.type;
    light.position = toVec3(world.translation);
    light.direction = normalize(toVec3(world.vector({0.0, 0.0, 1.0})));
    const float strength = float(source.intensity);
    light.colour =
        Colour{float(source.color[0]), float(source.color[1]), float(source.color[2])} * strength;
    const double cone = std::clamp(source.coneAngle, 0.0, 180.0);
    // Example: cone 30 and edge 10 give full strength within 20 degrees. An edge larger than the
    // cone leaves full strength only on the axis, and a negative edge makes a hard edge.
    const double full = std::clamp(source.coneAngle - source.edgeAngle, 0.0, cone);
    light.cosCone = float(std::cos(cone * kRadiansPerDegree));
    light.cosFullStrength = float(std::cos(full * kRadiansPerDegree));
    lights.push_back(light);
  }
  return lights;
}

Incoming illuminate(const Light &light, Vec3 point) {
  Incoming in;
  if (light.type == scene::LightType::Distant) {
    in.towardsLight = -light.direction;
    // Distant lights shine along their axis from infinitely far, so their shadow rays run
    // unbounded.
    in.distance = std::numeric_limits<float>::infinity();
    in.colour = light.colour;
    return in;
  }
  const Vec3 offset = light.position - point;
  in.distance = length(offset);
  // A point at the light's own position has no direction to it, so the light's reversed axis is
  // used.
  in.towardsLight = in.distance > 0.0f ? offset * (1.0f / in.distance) : -light.direction;
  // The colour does not fall off with distance.
  in.colour = light.colour;
  if (light.type == scene::LightType::Spot) {
    in.colour = in.colour * spotFactor(light, dot(-in.towardsLight, light.direction));
  }
  return in;
}

}  // namespace host::render
