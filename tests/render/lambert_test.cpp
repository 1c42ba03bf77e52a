// The default shading on a ball resting on a floor under one distant light:
// lit faces get colour x cosine, the ball's shadow falls where it should,
// nothing is seen where nothing is.
#include <gtest/gtest.h>

#include <cmath>

#include <host/render/frame_renderer.h>
#include <host/render/lambert.h>

#include "render_fixture.h"

namespace host::render {
namespace {

constexpr int kWidth = 160, kHeight = 120;
const Vec3 kTowardsSun = normalize({-1, 1, 0});  // the light shines down and towards +X
const Vec3 kBallCentre{0, 1, 0};

class BallOnFloor : public ::testing::Test {
 protected:
  BallOnFloor()
      : scene_(testing::readTestScene(testing::kBallOnFloor)), view_(buildRenderScene(*scene_)) {
    TilePool pool(2);
    LambertShading shading(view_);
    FrameSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.background = kBackground;
    image_ = FrameRenderer(view_, pool, settings).renderFrame(0, 0.0, shading);
  }

  // The pixel whose centre ray sees `point`.
  std::pair<int, int> pixelOf(Vec3 point) const {
    const Camera &camera = view_.camera;
    const Vec3 d = point - camera.position();
    const float depth = dot(d, camera.forward());
    const float across = float(camera.zoom()) * dot(d, camera.right()) / depth;
    const float up = float(camera.zoom()) * dot(d, camera.up()) / depth;
    return {int(std::floor((across + 1.0f) * 0.5f * kWidth)),
            int(std::floor((1.0f - up * kWidth / kHeight) * 0.5f * kHeight))};
  }

  Colour at(Vec3 point) const {
    const auto [x, y] = pixelOf(point);
    return image_.at(x, y);
  }

  static constexpr Colour kBackground{0.1f, 0.2f, 0.3f};
  const Colour floorColour{0.5f, 0.6f, 0.7f};
  const Colour ballColour{0.9f, 0.3f, 0.1f};
  std::unique_ptr<scene::Scene> scene_;
  RenderScene view_;
  Image image_;
};

void expectColour(Colour actual, Colour expected, float tolerance) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST_F(BallOnFloor, SkyShowsTheBackground) {
  EXPECT_EQ(image_.at(kWidth / 2, 0), kBackground);
  EXPECT_EQ(image_.at(3, 2), kBackground);
}

TEST_F(BallOnFloor, LitFloorIsItsColourTimesTheCosine) {
  // Left of the ball: nothing between the floor and the sun.
  expectColour(at({-2, 0, 0}), floorColour * kTowardsSun.y, 1e-5f);
  expectColour(at({-2.5f, 0, 3}), floorColour * kTowardsSun.y, 1e-5f);
}

TEST_F(BallOnFloor, BallShadowsTheFloorBesideIt) {
  // The sun's ray from (2, 0, 0) passes 0.7 from the ball's centre.
  expectColour(at({2, 0, 0}), {0, 0, 0}, 0.0f);
  // Further back the sun's ray clears the ball.
  expectColour(at({2.5f, 0, 3}), floorColour * kTowardsSun.y, 1e-5f);
}

TEST_F(BallOnFloor, BallIsLitByTheCosineOfItsSmoothNormal) {
  // A point facing both the sun and the camera; the ray through its pixel
  // meets the true sphere close by, and the smoothed mesh follows the
  // sphere's normal to within a few per cent.
  const Vec3 onBall = kBallCentre + normalize({-1, 1, -1.2f});
  const auto [x, y] = pixelOf(onBall);
  const Ray ray = view_.camera.primaryRay(x + 0.5f, y + 0.5f, kWidth, kHeight);
  const Vec3 toCentre = kBallCentre - ray.origin;
  const float along = dot(toCentre, ray.direction);
  const float t = along - std::sqrt(1.0f - (dot(toCentre, toCentre) - along * along));
  const Vec3 normal = normalize(ray.at(t) - kBallCentre);
  expectColour(image_.at(x, y), ballColour * (0.8f * dot(normal, kTowardsSun)), 0.02f);
}

TEST_F(BallOnFloor, BallSideAwayFromTheSunIsDark) {
  expectColour(at(kBallCentre + normalize({0.8f, -0.3f, -1})), {0, 0, 0}, 0.0f);
}

}  // namespace
}  // namespace host::render
