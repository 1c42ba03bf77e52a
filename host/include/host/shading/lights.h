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

// A light item in world space. Lights have no falloff with distance; a spot
// fades over its soft edge. Linear and area lights shine from their
// position as point lights do. The same model as the renderer's own
// module-free shading, in double precision.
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

  // A light placed by hand (tests): a spot's cone and edge in degrees.
  static SceneLight distant(LWItemID id, const scene::Vec3 &direction,
                            const scene::Vec3 &colour = {1, 1, 1}, double intensity = 1.0);
  static SceneLight point(LWItemID id, const scene::Vec3 &position,
                          const scene::Vec3 &colour = {1, 1, 1}, double intensity = 1.0);
  static SceneLight spot(LWItemID id, const scene::Vec3 &position, const scene::Vec3 &direction,
                         double coneDegrees, double edgeDegrees,
                         const scene::Vec3 &colour = {1, 1, 1}, double intensity = 1.0);
};

// What a light sends to a point, before anything is in the way.
struct LightArrival {
  scene::Vec3 towardsLight{0, 0, 1};  // unit
  double distance = 0.0;              // to the light; infinite for a distant light
  double strength = 0.0;              // intensity after the spot's cone: 0 outside it
  scene::Vec3 colour{0, 0, 0};        // the light's colour times strength

  // Whether any light arrives.
  bool reaches() const { return strength > 0.0; }
};

// The light `light` sends to `point`.
LightArrival arrival(const SceneLight &light, const scene::Vec3 &point);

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
