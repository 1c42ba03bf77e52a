// Lights as the renderer places them, and what each sends to a point.
#include <gtest/gtest.h>

#include <cmath>

#include <host/render/light.h>

#include "render_fixture.h"

namespace host::render {
namespace {

TEST(Lights, ArePlacedThroughTheirParentsWithColourTimesIntensity) {
  const auto scene = testing::readTestScene(R"(SceneVersion 1
Null "Rig" {
  Position 0 5 0
  Rotation 90 0 0
  Light "Lamp" {
    Type "Point"
    Color 1.0 0.5 0.25
    Intensity 2.0
    Position 0 0 3
  }
}
Light "Sun" {
  Rotation 0 90 0
}
)");
  const std::vector<Light> lights = collectLights(*scene);
  ASSERT_EQ(lights.size(), 2u);
  const Light &lamp = lights[0];
  EXPECT_EQ(lamp.item, 2u);
  EXPECT_EQ(lamp.type, scene::LightType::Point);
  EXPECT_NEAR(lamp.position.x, 3.0f, 1e-5f);
  EXPECT_NEAR(lamp.position.y, 5.0f, 1e-5f);
  EXPECT_NEAR(lamp.position.z, 0.0f, 1e-5f);
  EXPECT_EQ(lamp.colour, (Colour{2.0f, 1.0f, 0.5f}));
  // Pitched 90 degrees: shining straight down.
  EXPECT_NEAR(lights[1].direction.y, -1.0f, 1e-6f);
}

TEST(Lights, DistantAndPointLightsReachEveryPoint) {
  Light distant;
  distant.direction = {0, -1, 0};
  const Incoming sun = illuminate(distant, {4, 0, 4});
  EXPECT_EQ(sun.towardsLight.y, 1.0f);
  EXPECT_TRUE(std::isinf(sun.distance));
  EXPECT_EQ(sun.colour, distant.colour);

  Light point;
  point.type = scene::LightType::Point;
  point.position = {0, 3, 4};
  const Incoming lamp = illuminate(point, {0, 0, 0});
  EXPECT_FLOAT_EQ(lamp.distance, 5.0f);
  EXPECT_FLOAT_EQ(lamp.towardsLight.y, 0.6f);
  EXPECT_FLOAT_EQ(lamp.towardsLight.z, 0.8f);
  EXPECT_EQ(lamp.colour, point.colour);  // no falloff with distance
}

// A spot at the origin shining along +Z with a 30 degree cone whose outer
// 10 degrees soften; points one unit ahead at growing angles off the axis.
TEST(Lights, SpotsAreFullInsideTheirConeSoftAtItsEdgeAndDarkOutside) {
  const auto scene = testing::readTestScene(R"(SceneVersion 1
Light "Spot" {
  Type "Spot"
  ConeAngle 30.0
  EdgeAngle 10.0
}
)");
  const Light spot = collectLights(*scene).at(0);
  const auto strengthAt = [&](double degrees) {
    const double r = degrees * 3.14159265358979 / 180.0;
    return illuminate(spot, {float(std::sin(r)), 0.0f, float(std::cos(r))}).colour.g;
  };
  EXPECT_EQ(strengthAt(0.0), 1.0f);
  EXPECT_EQ(strengthAt(19.0), 1.0f);
  EXPECT_GT(strengthAt(22.0), strengthAt(25.0));
  EXPECT_GT(strengthAt(25.0), 0.0f);
  EXPECT_LT(strengthAt(25.0), 1.0f);
  EXPECT_EQ(strengthAt(31.0), 0.0f);
  EXPECT_EQ(strengthAt(120.0), 0.0f);
}

}  // namespace
}  // namespace host::render
