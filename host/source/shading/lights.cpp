/*
 * Builds the lights that shading sees and works out how much light each one delivers to a surface
 * point. The SceneLight factories and LightSet::fromScene fill in a light's position, direction,
 * cone cosines, falloff and extents. arrival and sampleArrival turn a light and a point into a
 * LightArrival: a direction, a distance, a strength and a colour. Point and spot lights, and each
 * jittered sample of a linear or area light, go through fromPosition and then finished, while a
 * distant light takes its own shorter path. LightSet keeps its lights sorted by id so that find
 * can use a binary search.
 */
#include "host/shading/lights.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/render/world_transform.h"
#include "jitter.h"
#include "vec_math.h"

namespace host::shading {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Stores cosines rather than angles, so later tests compare cosines directly. The cone is clamped
// to 0..180 degrees, and the full-strength cone is the cone less the edge, clamped to 0..cone. For
// example, cone 30 and edge 10 give a full-strength cone of 20 degrees. Cone 30 and edge 40 give a
// full-strength cone of 0, so only the axis itself gets full strength.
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
  // x runs from 0 at the cone's edge to 1 at the full-strength boundary. For example, with cosCone
  // 0.5, cosFullStrength 0.9 and cosAngle 0.7, x is 0.5 and the factor is 0.25 × 2 = 0.5.
  const double x = (cosAngle - light.cosCone) / (light.cosFullStrength - light.cosCone);
  return x * x * (3.0 - 2.0 * x);
}

// The light arriving at `point` from a point emitter at `from`: a point or
// spot light, or a sample of a linear or area light.
LightArrival fromPosition(const SceneLight &light, const scene::Vec3 &from,
                          const scene::Vec3 &point, double share) {
  LightArrival in;
  const scene::Vec3 offset = math::sub(from, point);
  in.distance = math::length(offset);
  // A point that sits exactly on the emitter has no direction of its own, so it falls back to the
  // reverse of the light's axis.
  in.towardsLight =
      in.distance > 0.0 ? math::scale(offset, 1.0 / in.distance) : math::neg(light.direction);
  // share is 1 for a single emitter and 1/count for each sample of a linear or area light, so a
  // full set of samples adds up to one light's intensity.
  in.strength = light.intensity * share * falloffFactor(light.falloff, light.range, in.distance);
  if (light.type == scene::LightType::Spot) {
    // towardsLight is negated to give the direction from the light to the point, and its angle
    // from the light's axis picks the spot's attenuation.
    in.strength *= spotFactor(light, -math::dot(in.towardsLight, light.direction));
  }
  return in;
}

LightArrival finished(LightArrival in, const SceneLight &light) {
  // Written as !(x > 0) so that a negative strength and a NaN strength both become 0.
  if (!(in.strength > 0.0)) in.strength = 0.0;  // NaN too
  in.colour = math::scale(light.colour, in.strength);
  return in;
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
  // Starts from a point light, so id, position, colour and intensity are set the same way for
  // every positioned light type.
  SceneLight light = point(id, position, colour, intensity);
  light.type = scene::LightType::Spot;
  light.direction = math::normalize(direction);
  setCone(light, coneDegrees, edgeDegrees);
  return light;
}

SceneLight SceneLight::linear(LWItemID id, const scene::Vec3 &position, const scene::Vec3 &extentX,
                              const scene::Vec3 &colour, double intensity) {
  SceneLight light = point(id, position, colour, intensity);
  light.type = scene::LightType::Linear;
  light.extentX = extentX;
  return light;
}

SceneLight SceneLight::area(LWItemID id, const scene::Vec3 &position, const scene::Vec3 &extentX,
                            const scene::Vec3 &extentY, const scene::Vec3 &colour,
                            double intensity) {
  SceneLight light = point(id, position, colour, intensity);
  light.type = scene::LightType::Area;
  light.extentX = extentX;
  light.extentY = extentY;
  return light;
}

// Returns a changed copy and leaves this light as it was.
SceneLight SceneLight::withFalloff(scene::LightFalloff type, double range) const {
  SceneLight light = *this;
  light.falloff = type;
  light.range = range;
  return light;
}

int sampleCount(const SceneLight &light) {
  switch (light.type) {
    case scene::LightType::Linear:
      return kLinearLightSamples;
    case scene::LightType::Area:
      return kAreaLightSamples;
    default:
      return 1;
  }
}

double falloffFactor(scene::LightFalloff falloff, double range, double distance) {
  // d has a floor of a millionth of the range, so the inverse modes stay finite at distance 0 when
  // range is positive. With range 10 and distance 5, Linear gives 0.5, InverseDistance gives 2 and
  // InverseDistanceSquared gives 4.
  const double d = std::max(distance, range * 1e-6);
  switch (falloff) {
    case scene::LightFalloff::Linear:
      // Linear uses the raw distance and reaches 0 at the range, staying 0 beyond it.
      return std::max(0.0, 1.0 - distance / range);
    case scene::LightFalloff::InverseDistance:
      return range / d;
    case scene::LightFalloff::InverseDistanceSquared:
      return (range / d) * (range / d);
    default:
      return 1.0;
  }
}

LightArrival arrival(const SceneLight &light, const scene::Vec3 &point) {
  if (light.type != scene::LightType::Distant) {
    return finished(fromPosition(light, light.position, point, 1.0), light);
  }
  LightArrival in;
  in.strength = light.intensity;
  in.towardsLight = math::neg(light.direction);
  // A distant light is treated as infinitely far away; occlusion code maps an infinite distance to
  // an unbounded shadow ray.
  in.distance = std::numeric_limits<double>::infinity();
  return finished(in, light);
}

LightArrival sampleArrival(const SceneLight &light, const scene::Vec3 &point, int index) {
  const int count = sampleCount(light);
  if (count == 1) return arrival(light, point);
  // The seed depends only on the point and the light's id, so shading the same point again gives
  // the same sample positions.
  const std::uint64_t seed = jitter::seed(point, {double(light.id), 0, 0});
  double u, v = 0.5;
  if (light.type == scene::LightType::Area) {
    constexpr int kSide = 4;  // kAreaLightSamples = kSide x kSide
    // Stratified 4×4 grid: index 5 lands in column 1 and row 1, so u falls in [0.25, 0.5) plus
    // jitter. index is expected to lie in 0..count-1.
    u = ((index % kSide) + jitter::unit(seed, 2 * index)) / kSide;
    v = ((index / kSide) + jitter::unit(seed, 2 * index + 1)) / kSide;
  } else {
    // A linear light keeps v at 0.5, so the extentY term below is scaled by zero and the samples
    // spread along extentX only.
    u = (index + jitter::unit(seed, index)) / count;
  }
  // u and v in [0,1) map to offsets of -0.5 to +0.5 of each extent, so samples cover the light
  // centred on its position.
  const scene::Vec3 from = math::add(
      light.position,
      math::add(math::scale(light.extentX, u - 0.5), math::scale(light.extentY, v - 0.5)));
  return finished(fromPosition(light, from, point, 1.0 / count), light);
}

LightSet::LightSet(std::vector<SceneLight> lights) : lights_(std::move(lights)) {
  // Sorting by id is what makes the binary search in find valid.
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
    // The light's axis is the world image of its local +Z.
    light.direction = math::normalize(world.vector({0.0, 0.0, 1.0}));
    light.colour = item->light.color;
    light.intensity = item->light.intensity;
    setCone(light, item->light.coneAngle, item->light.edgeAngle);
    light.falloff = item->light.falloff;
    light.range = item->light.range;
    if (light.type == scene::LightType::Linear || light.type == scene::LightType::Area) {
      // The extents are the world images of the local unit axes, so scaling the light item also
      // scales its sampled size.
      light.extentX = world.vector({1.0, 0.0, 0.0});
    }
    if (light.type == scene::LightType::Area) light.extentY = world.vector({0.0, 1.0, 0.0});
    lights.push_back(light);
  }
  return LightSet(std::move(lights));
}

const SceneLight *LightSet::find(LWItemID id) const {
  SceneLight key;
  key.id = id;
  // When ids repeat, lower_bound finds the first light with that id.
  auto found = std::lower_bound(lights_.begin(), lights_.end(), key, byId);
  return found != lights_.end() && found->id == id ? &*found : nullptr;
}

}  // namespace host::shading
