// The scene's lights as the record's light queries see them.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <host/scene/scene.h>
#include <host/shading/lights.h>
#include <host/shading/sample_context.h>

#include "shading_fixture.h"

namespace host::shading {
namespace {

using testing::near;

TEST(LightSet, PlacesTheScenesLightsThroughTheirParents) {
  scene::Scene scene;
  scene::Item &rig = scene.addNull("Rig");
  rig.transform.position = {0, 5, 0};
  scene::Item &lamp = scene.addItem(scene::ItemType::Light, "Lamp", rig.id);
  lamp.light.type = scene::LightType::Point;
  lamp.transform.position = {1, 0, 0};
  scene::Item &sun = scene.addItem(scene::ItemType::Light, "Sun");
  sun.transform.rotation = {0, 90, 0};  // shines down
  sun.light.color = {1, 0.5, 0.25};
  sun.light.intensity = 2.0;

  const LightSet lights = LightSet::fromScene(scene);
  ASSERT_EQ(lights.lights().size(), 2u);
  ASSERT_NE(lights.find(lamp.id), nullptr);
  EXPECT_TRUE(near(lights.find(lamp.id)->position, {1, 5, 0}));
  const SceneLight *found = lights.find(sun.id);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(near(found->direction, {0, -1, 0}, 1e-12));
  EXPECT_TRUE(near(arrival(*found, {3, 0, 3}).colour, {2, 1, 0.5}));
  EXPECT_EQ(lights.find(rig.id), nullptr);
}

struct ArrivalCase {
  const char *what;
  SceneLight light;
  scene::Vec3 point;
  double strength;
  scene::Vec3 towardsLight;
  double tolerance = 1e-12;
};

TEST(LightArrival, FollowsTheLightsKind) {
  const SceneLight spot = SceneLight::spot(3, {0, 10, 0}, {0, -1, 0}, 30.0, 10.0);
  const double tan25 = std::tan(25.0 * 3.14159265358979323846 / 180.0);
  const ArrivalCase cases[] = {
      {"distant, everywhere alike",
       SceneLight::distant(1, {0, -1, 0}, {1, 1, 1}, 0.5),
       {100, -50, 7},
       0.5,
       {0, 1, 0}},
      {"point, no falloff with distance",
       SceneLight::point(2, {0, 0, 10}, {1, 1, 1}, 0.75),
       {0, 0, -1000},
       0.75,
       {0, 0, 1}},
      {"spot, on its axis", spot, {0, 0, 0}, 1.0, {0, 1, 0}},
      {"spot, outside the cone", spot, {10, 0, 0}, 0.0, {-std::sqrt(0.5), std::sqrt(0.5), 0}},
      // A smooth step by cosine: past one half at the edge's middle angle.
      {"spot, half way through the soft edge",
       spot,
       {10 * tan25, 0, 0},
       0.57,
       {-std::sin(25.0 * 3.14159265358979323846 / 180.0),
        std::cos(25.0 * 3.14159265358979323846 / 180.0), 0},
       0.01},
  };
  for (const ArrivalCase &c : cases) {
    SCOPED_TRACE(c.what);
    const LightArrival in = arrival(c.light, c.point);
    EXPECT_NEAR(in.strength, c.strength, c.tolerance);
    EXPECT_TRUE(near(in.towardsLight, c.towardsLight, 1e-9));
  }
}

// Something is in the way of every ray toward a light above y = 1.
class Ceiling : public Occlusion {
 public:
  bool occluded(const scene::Vec3 &from, const scene::Vec3 &direction,
                double distance) const override {
    return direction[1] > 0 && (1.0 - from[1]) / direction[1] < distance;
  }
};

TEST(LightQueries, AnswerFromTheThreadsContext) {
  const LightSet lights({SceneLight::distant(1, {0, -1, 0}), SceneLight::point(2, {0, 0.5, 0}),
                         SceneLight::spot(3, {5, 5, 0}, {1, 0, 0}, 10, 1)});
  const Ceiling ceiling;
  const SampleContext context{&lights, &ceiling};
  const LWLightQueries &q = hostLightQueries();
  const double at[3] = {0, 0, 0};
  double direction[3], colour[3];

  // Outside every context nothing is lit.
  EXPECT_EQ(q.illuminate(1, at, direction, colour), 0);
  EXPECT_TRUE(near({colour[0], colour[1], colour[2]}, {0, 0, 0}));

  SampleContextScope scope(context);
  EXPECT_EQ(q.illuminate(1, at, direction, colour), 1);
  EXPECT_TRUE(near({colour[0], colour[1], colour[2]}, {1, 1, 1}));
  EXPECT_TRUE(near({direction[0], direction[1], direction[2]}, {0, 1, 0}));

  EXPECT_EQ(q.illuminateShadowed(1, at, direction, colour), 0) << "the ceiling is in the way";
  EXPECT_TRUE(near({colour[0], colour[1], colour[2]}, {0, 0, 0}));
  EXPECT_EQ(q.shadowFraction(1, at), 1.0);
  EXPECT_EQ(q.illuminateShadowed(2, at, direction, colour), 1) << "the lamp is below it";
  EXPECT_EQ(q.shadowFraction(2, at), 0.0);

  EXPECT_EQ(q.intensity(1, at), 1.0) << "intensity does not look for shadows";
  EXPECT_EQ(q.illuminate(3, at, direction, colour), 0) << "the spot points away";
  EXPECT_EQ(q.intensity(3, at), 0.0);
  EXPECT_EQ(q.illuminate(99, at, direction, colour), 0) << "no such light";
  EXPECT_EQ(q.intensity(99, at), 0.0);
}

struct FalloffCase {
  scene::LightFalloff falloff;
  double half, full, twice;  // the factor at half the range, the range, twice it
};

// A point light of range 4 seen from 2, 4 and 8 away; a spot and the light
// queries fall off alike, a distant light never.
TEST(LightFalloff, WeakensWithDistanceByItsType) {
  using scene::LightFalloff;
  const FalloffCase cases[] = {
      {LightFalloff::None, 1.0, 1.0, 1.0},
      {LightFalloff::Linear, 0.5, 0.0, 0.0},
      {LightFalloff::InverseDistance, 2.0, 1.0, 0.5},
      {LightFalloff::InverseDistanceSquared, 4.0, 1.0, 0.25},
  };
  for (const FalloffCase &c : cases) {
    SCOPED_TRACE(scene::toString(c.falloff));
    const SceneLight bulb =
        SceneLight::point(1, {0, 0, 0}, {1, 0.5, 0.25}, 2.0).withFalloff(c.falloff, 4.0);
    EXPECT_NEAR(arrival(bulb, {0, 2, 0}).strength, 2.0 * c.half, 1e-12);
    EXPECT_NEAR(arrival(bulb, {0, 0, -4}).strength, 2.0 * c.full, 1e-12);
    EXPECT_TRUE(near(arrival(bulb, {8, 0, 0}).colour, {2.0 * c.twice, c.twice, 0.5 * c.twice}));
    const SceneLight spot =
        SceneLight::spot(2, {0, 4, 0}, {0, -1, 0}, 30, 5).withFalloff(c.falloff, 4.0);
    EXPECT_NEAR(arrival(spot, {0, 0, 0}).strength, c.full, 1e-12);
    const SceneLight sun = SceneLight::distant(3, {0, -1, 0}).withFalloff(c.falloff, 4.0);
    EXPECT_EQ(arrival(sun, {0, -100, 0}).strength, 1.0);

    const LightSet lights({bulb});
    const SampleContext context{&lights, &Occlusion::none()};
    SampleContextScope scope(context);
    const double at[3] = {0, 2, 0};
    double direction[3], colour[3];
    hostLightQueries().illuminateShadowed(1, at, direction, colour);
    EXPECT_NEAR(colour[0], 2.0 * c.half, 1e-12);
    EXPECT_NEAR(hostLightQueries().intensity(1, at), 2.0 * c.half, 1e-12);
  }
  // At its own position a light stays finite.
  const SceneLight close =
      SceneLight::point(1, {0, 0, 0}).withFalloff(scene::LightFalloff::InverseDistanceSquared, 1.0);
  EXPECT_TRUE(std::isfinite(arrival(close, {0, 0, 0}).strength));
}

// Everything in the way of rays that head toward +X, as a wall standing
// along the Y axis above the point would be.
class WallOnTheRight : public Occlusion {
 public:
  bool occluded(const scene::Vec3 &, const scene::Vec3 &direction, double) const override {
    return direction[0] > 0;
  }
};

// A linear or area light straight above the point, reaching 1 m either
// side of it along X: the wall hides the samples on its right half.
TEST(SampledLights, HalfHiddenGivesHalfTheLight) {
  const SceneLight lights[] = {
      SceneLight::linear(1, {0, 1, 0}, {2, 0, 0}),
      SceneLight::area(2, {0, 1, 0}, {2, 0, 0}, {0, 0, 2}),
  };
  const LightSet set({lights[0], lights[1]});
  const WallOnTheRight wall;
  const SampleContext context{&set, &wall};
  SampleContextScope scope(context);
  const LWLightQueries &q = hostLightQueries();
  for (const SceneLight &light : lights) {
    SCOPED_TRACE(scene::toString(light.type));
    const double at[3] = {0, 0, 0};
    double direction[3], colour[3];
    // Unshadowed, the samples add up to the whole light, a little less than
    // a point light's as some lie off to the side (no falloff: exactly it).
    EXPECT_EQ(q.illuminate(light.id, at, direction, colour), 1);
    EXPECT_TRUE(near({colour[0], colour[1], colour[2]}, {1, 1, 1}, 1e-12));
    EXPECT_TRUE(near({direction[0], direction[1], direction[2]}, {0, 1, 0}, 1e-12))
        << "toward the centre";
    EXPECT_EQ(q.illuminateShadowed(light.id, at, direction, colour), 1);
    EXPECT_TRUE(near({colour[0], colour[1], colour[2]}, {0.5, 0.5, 0.5}, 1e-12));
    EXPECT_NEAR(q.shadowFraction(light.id, at), 0.5, 1e-12);
    // Another point gets other samples, still one per stratum.
    const double other[3] = {0, 0, 0.001};
    q.illuminateShadowed(light.id, other, direction, colour);
    EXPECT_NEAR(colour[0], 0.5, 1e-12);
  }
  // The samples lie in their strata, jittered by the point.
  const SceneLight &area = lights[1];
  int apart = 0;
  for (int i = 0; i < kAreaLightSamples; ++i) {
    const LightArrival a = sampleArrival(area, {0, 0, 0}, i);
    const LightArrival b = sampleArrival(area, {0.5, 0, 0}, i);
    const LightArrival again = sampleArrival(area, {0, 0, 0}, i);
    EXPECT_EQ(a.towardsLight, again.towardsLight) << "the same point, the same samples";
    apart += a.distance != b.distance;
    EXPECT_NEAR(a.strength, 1.0 / kAreaLightSamples, 1e-15);
  }
  EXPECT_GT(apart, kAreaLightSamples / 2);
}

// A pane between the point and every light lets half of the red and none
// of the rest through, as a tinted glass would.
class RedPane : public Occlusion {
 public:
  scene::Vec3 transmission(const scene::Vec3 &, const scene::Vec3 &, double) const override {
    return {0.5, 0, 0};
  }
};

TEST(LightQueries, ShadowsAreFilteredByWhatIsInTheWay) {
  const LightSet lights({SceneLight::distant(1, {0, -1, 0}, {1, 1, 1}, 2.0)});
  const RedPane pane;
  const SampleContext context{&lights, &pane};
  SampleContextScope scope(context);
  const double at[3] = {0, 0, 0};
  double direction[3], colour[3];
  EXPECT_EQ(hostLightQueries().illuminateShadowed(1, at, direction, colour), 1);
  EXPECT_TRUE(near({colour[0], colour[1], colour[2]}, {1, 0, 0}));
  EXPECT_NEAR(hostLightQueries().shadowFraction(1, at), 1.0 - 0.5 / 3.0, 1e-12);
  EXPECT_EQ(hostLightQueries().illuminate(1, at, direction, colour), 1);
  EXPECT_TRUE(near({colour[0], colour[1], colour[2]}, {2, 2, 2})) << "unshadowed";
}

// A shadow ray's sample is asked only how much light passes: its light
// queries cast no rays of their own, so a shader lighting it starts no
// chain of shadow rays.
TEST(LightQueries, AShadowRaysSampleCastsNoShadowRays) {
  const LightSet lights({SceneLight::distant(1, {0, -1, 0}, {1, 1, 1}, 2.0)});
  const RedPane pane;
  SampleContext context{&lights, &pane};
  context.shadowRay = true;
  SampleContextScope scope(context);
  const double at[3] = {0, 0, 0};
  double direction[3], colour[3];
  EXPECT_EQ(hostLightQueries().illuminateShadowed(1, at, direction, colour), 1);
  EXPECT_TRUE(near({colour[0], colour[1], colour[2]}, {2, 2, 2}));
  EXPECT_EQ(hostLightQueries().shadowFraction(1, at), 0.0);
}

}  // namespace
}  // namespace host::shading
