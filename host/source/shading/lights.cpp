#include "host/shading/lights.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/render/world_transform.h"
#include "vec_math.h"

namespace host::shading {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

void setCone(SceneLight &light, double coneDegrees, double edgeDegrees) {
  const double cone = std::clamp(coneDegrees, 0.0, 180.0);
  const double full = std::clamp(coneDegrees - edgeDegrees, 0.0, cone);
  light.cosCone = std::cos(cone * kRadiansPerDegree);
  light.cosFullStrength = std::cos(full * kRadiansPerDegree);
}

// 0 at the cone's edge, 1 inside the full-strength cone, a smooth step
// between, by cosine: no arc cosine per sample.
double spotFactor(const SceneLight &light, double cosAngle) {
  if (cosAngle <= light.cosCone) return 0.0;
  if (cosAngle >= light.cosFullStrength) return 1.0;
  const double x = (cosAngle - light.cosCone) / (light.cosFullStrength - light.cosCone);
  return x * x * (3.0 - 2.0 * x);
}

bool byId(const SceneLight &a, const SceneLight &b) {
  return a.id < b.id;
}

}  // namespace

SceneLight SceneLight::distant(LWItemID id, const scene::Vec3 &direction, const scene::Vec3 &colour,
                               double intensity) {
  SceneLight light;
  light.id = id;
  light.type = scene::LightType::Distant;
  light.direction = math::normalize(direction);
  light.colour = colour;
  light.intensity = intensity;
  return light;
}

SceneLight SceneLight::point(LWItemID id, const scene::Vec3 &position, const scene::Vec3 &colour,
                             double intensity) {
  SceneLight light;
  light.id = id;
  light.type = scene::LightType::Point;
  light.position = position;
  light.colour = colour;
  light.intensity = intensity;
  return light;
}

SceneLight SceneLight::spot(LWItemID id, const scene::Vec3 &position, const scene::Vec3 &direction,
                            double coneDegrees, double edgeDegrees, const scene::Vec3 &colour,
                            double intensity) {
  SceneLight light = point(id, position, colour, intensity);
  light.type = scene::LightType::Spot;
  light.direction = math::normalize(direction);
  setCone(light, coneDegrees, edgeDegrees);
  return light;
}

LightArrival arrival(const SceneLight &light, const scene::Vec3 &point) {
  LightArrival in;
  in.strength = light.intensity;
  if (light.type == scene::LightType::Distant) {
    in.towardsLight = math::neg(light.direction);
    in.distance = std::numeric_limits<double>::infinity();
  } else {
    const scene::Vec3 offset = math::sub(light.position, point);
    in.distance = math::length(offset);
    in.towardsLight =
        in.distance > 0.0 ? math::scale(offset, 1.0 / in.distance) : math::neg(light.direction);
    if (light.type == scene::LightType::Spot) {
      in.strength *= spotFactor(light, -math::dot(in.towardsLight, light.direction));
    }
  }
  if (in.strength < 0.0) in.strength = 0.0;
  in.colour = math::scale(light.colour, in.strength);
  return in;
}

LightSet::LightSet(std::vector<SceneLight> lights) : lights_(std::move(lights)) {
  std::sort(lights_.begin(), lights_.end(), byId);
}

LightSet LightSet::fromScene(const scene::Scene &scene) {
  std::vector<SceneLight> lights;
  for (const auto &item : scene.items()) {
    if (item->type != scene::ItemType::Light) continue;
    const render::Affine world = render::worldTransform(scene, *item);
    SceneLight light;
    light.id = item->id;
    light.type = item->light.type;
    light.position = world.translation;
    light.direction = math::normalize(world.vector({0.0, 0.0, 1.0}));
    light.colour = item->light.color;
    light.intensity = item->light.intensity;
    setCone(light, item->light.coneAngle, item->light.edgeAngle);
    lights.push_back(light);
  }
  return LightSet(std::move(lights));
}

const SceneLight *LightSet::find(LWItemID id) const {
  SceneLight key;
  key.id = id;
  auto found = std::lower_bound(lights_.begin(), lights_.end(), key, byId);
  return found != lights_.end() && found->id == id ? &*found : nullptr;
}

}  // namespace host::shading
