// The scene's lights placed in the world for one frame, and the light each
// sends to a point: what the light queries of a shading record answer from.
#ifndef HOST_SHADING_LIGHTS_H
#define HOST_SHADING_LIGHTS_H

#include <vector>

#include <lwsdk/types.h>

#include "host/scene/light.h"
#include "host/scene/scene.h"
#include "host/scene/vec.h"

namespace host::shading {

// A light item in world space. A spot fades over its soft edge; every light
// but a distant one may fall off with distance. Linear and area lights are
// sampled: each sample is a point light carrying its share of the
// intensity, so their shadows are soft.
struct SceneLight {
  LWItemID id = LWITEM_NULL;
  scene::LightType type = scene::LightType::Distant;
  scene::Vec3 position{0, 0, 0};
  scene::Vec3 direction{0, 0, 1};  // unit: where distant and spot lights shine
  scene::Vec3 colour{1, 1, 1};     // the light's colour (not yet scaled)
  double intensity = 1.0;          // 1.0 is 100 %
  // Spot lights: cosines of the cone's half-angle and of the angle inside
  // which the light is at full strength (the cone less its soft edge).
  double cosCone = 0.0;
  double cosFullStrength = 0.0;
  scene::LightFalloff falloff = scene::LightFalloff::None;
  double range = 1.0;  // see scene::Light
  // Linear and area lights: their full extent along the item's X axis and
  // (area lights) its Y axis, in world space, centred on `position`.
  scene::Vec3 extentX{0, 0, 0};
  scene::Vec3 extentY{0, 0, 0};

  // A light placed by hand (tests): a spot's cone and edge in degrees.
  static SceneLight distant(LWItemID id, const scene::Vec3 &direction,
                            const scene::Vec3 &colour = {1, 1, 1}, double intensity = 1.0);
  static SceneLight point(LWItemID id, const scene::Vec3 &position,
                          const scene::Vec3 &colour = {1, 1, 1}, double intensity = 1.0);
  static SceneLight spot(LWItemID id, const scene::Vec3 &position, const scene::Vec3 &direction,
                         double coneDegrees, double edgeDegrees,
                         const scene::Vec3 &colour = {1, 1, 1}, double intensity = 1.0);
  static SceneLight linear(LWItemID id, const scene::Vec3 &position, const scene::Vec3 &extentX,
                           const scene::Vec3 &colour = {1, 1, 1}, double intensity = 1.0);
  static SceneLight area(LWItemID id, const scene::Vec3 &position, const scene::Vec3 &extentX,
                         const scene::Vec3 &extentY, const scene::Vec3 &colour = {1, 1, 1},
                         double intensity = 1.0);
  // The same light with a falloff.
  SceneLight withFalloff(scene::LightFalloff type, double range) const;
};

// Samples over a linear light's length and over an area light's square
// (a 4 x 4 grid), one for the other lights.
inline constexpr int kLinearLightSamples = 8;
inline constexpr int kAreaLightSamples = 16;
int sampleCount(const SceneLight &light);

// The factor `falloff` applies at `distance`: 1 for none, 1 - d / range
// (not below 0) for linear, range / d and (range / d)^2 for the inverse
// falloffs, whose strength is 100 % at the range and rises closer in.
// Distances below a millionth of the range count as that, so the light
// stays finite at its own position.
double falloffFactor(scene::LightFalloff falloff, double range, double distance);

// What a light sends to a point, before anything is in the way.
struct LightArrival {
  scene::Vec3 towardsLight{0, 0, 1};  // unit
  double distance = 0.0;              // to the light; infinite for a distant light
  double strength = 0.0;              // intensity after the spot's cone: 0 outside it
  scene::Vec3 colour{0, 0, 0};        // the light's colour times strength

  // Whether any light arrives.
  bool reaches() const { return strength > 0.0; }
};

// The light `light` sends to `point`, as if all of it came from its
// position (the centre of a linear or area light).
LightArrival arrival(const SceneLight &light, const scene::Vec3 &point);

// The light sample `index` (0 to sampleCount - 1) sends to `point`, its
// strength already divided by the count, so the samples add up to the
// light. Linear and area lights: the sample lies in its stratum of the
// light, jittered by a hash of the point, so that neighbouring points see
// different samples (noise rather than bands) and a point always the same.
LightArrival sampleArrival(const SceneLight &light, const scene::Vec3 &point, int index);

// Built on the main thread before a frame, then only read, by any number of
// render threads at once; lookups allocate nothing.
class LightSet {
 public:
  LightSet() = default;
  explicit LightSet(std::vector<SceneLight> lights);
  // Every light item of the scene, placed through its parents.
  static LightSet fromScene(const scene::Scene &scene);

  // Ordered by id.
  const std::vector<SceneLight> &lights() const { return lights_; }
  // Null for an id that is no light of the set.
  const SceneLight *find(LWItemID id) const;

 private:
  std::vector<SceneLight> lights_;
};

}  // namespace host::shading

#endif
