// Two renders compared surface by surface: a ball whose colour changes
// between them and a floor that keeps its own, rendered without a module.
#include <gtest/gtest.h>

#include <host/render/frame_renderer.h>
#include <host/render/lambert.h>
#include <host/render/tile_pool.h>
#include <host/view/render_comparison.h>

#include "render/render_fixture.h"

namespace {

using host::render::Image;

// Both renders and the pixel-by-pixel scan below use this size.
constexpr int kWidth = 64, kHeight = 48;

Image renderOf(const host::render::RenderScene &scene) {
  // One worker; the result must not depend on the count, since only the colour differs between the
  // two renders.
  host::render::TilePool pool(1);
  host::render::FrameSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  const host::render::FrameRenderer renderer(scene, pool, settings);
  // Some ambient light, so that the ball's shaded side changes too.
  host::render::LambertShading shading(scene, {0.2f, 0.2f, 0.2f});
  return renderer.renderFrame(0, 0.0, shading);
}

// Swaps the ball's colour line for a blue one. If the line is not found, find returns npos and
// replace throws out_of_range.
std::string withBlueBall(std::string text) {
  const std::string red = "Color 0.9 0.3 0.1";
  text.replace(text.find(red), red.size(), "Color 0.1 0.3 0.9");
  return text;
}

TEST(SurfaceChangesTest, OnlyTheSurfaceWhoseColourChangesHasChangedPixels) {
  using namespace host::render;
  const auto redScene = host::render::testing::readTestScene(host::render::testing::kBallOnFloor);
  const auto blueScene =
      host::render::testing::readTestScene(withBlueBall(host::render::testing::kBallOnFloor));
  const RenderScene red = buildRenderScene(*redScene), blue = buildRenderScene(*blueScene);
  const Image before = renderOf(red), after = renderOf(blue);

  // Surfaces and pixel ownership come from the red scene and its render scene; the two images must
  // match in size.
  const std::vector<host::view::SurfaceChange> changes =
      host::view::surfaceChanges(*redScene, red, before, after);
  ASSERT_EQ(changes.size(), 2u);
  const host::view::SurfaceChange *ball = nullptr, *floor = nullptr;
  // Any change not named "Ball" is taken as the floor; together with the count of 2, that gives
  // one of each.
  for (const auto &change : changes) (change.surface == "Ball" ? ball : floor) = &change;
  ASSERT_TRUE(ball && floor);
  EXPECT_EQ(ball->object, "Ball");
  EXPECT_EQ(floor->object, "Floor");
  EXPECT_EQ(floor->surface, "Floor");

  EXPECT_GT(ball->pixels, 20u);
  // Every ball pixel changed, since its colour changed on both the lit and the ambient-only side.
  EXPECT_EQ(ball->changed, ball->pixels);
  EXPECT_GT(ball->meanLevels, 10.0);
  EXPECT_GT(ball->before[0], ball->before[2]);  // red before
  EXPECT_GT(ball->after[2], ball->after[0]);    // blue after

  EXPECT_GT(floor->pixels, 100u);
  EXPECT_EQ(floor->changed, 0u);
  // No floor pixel changed, so the mean change is 0 and the averages before and after are equal.
  EXPECT_EQ(floor->meanLevels, 0.0);
  EXPECT_EQ(floor->before, floor->after);

  // Every pixel that differs belongs to a surface that says it changed.
  std::size_t differing = 0;
  // Compares display bytes, so float differences that round to the same byte are not counted.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto bytes = [](const Colour &c) {
        return std::array<int, 3>{toDisplayByte(c.r), toDisplayByte(c.g), toDisplayByte(c.b)};
      };
      if (bytes(before.at(x, y)) != bytes(after.at(x, y))) ++differing;
    }
  }
  // Equality with the ball's count shows that no pixel outside the ball differs.
  EXPECT_EQ(differing, ball->changed);
}

TEST(SurfaceChangesTest, DifferenceAndMaskPictures) {
  // Two 2x1 grey images that differ only in the red of the right pixel.
  Image before(2, 1, {0.2f, 0.2f, 0.2f}), after(2, 1, {0.2f, 0.2f, 0.2f});
  after.at(1, 0) = {0.5f, 0.2f, 0.2f};
  const Image difference = host::view::differencePicture(before, after, 4);
  // An unchanged pixel gives black; the changed one shows red but no green.
  EXPECT_EQ(difference.at(0, 0), (host::render::Colour{0, 0, 0}));
  EXPECT_GT(difference.at(1, 0).r, 0.0f);
  EXPECT_EQ(difference.at(1, 0).g, 0.0f);

  Image mask(2, 1);
  // Only the left pixel is selected by the mask.
  mask.at(0, 0) = {1, 1, 1};
  const Image over = host::view::maskOver(after, mask);
  EXPECT_EQ(over.at(0, 0), after.at(0, 0));      // selected: as rendered
  EXPECT_LT(over.at(1, 0).r, after.at(1, 0).r);  // the rest dimmed

  // A 3-wide image does not match the 2-wide ones, and each function throws invalid_argument on
  // mismatched sizes.
  const Image other(3, 1);
  EXPECT_THROW(host::view::surfaceChanges(
                   *host::render::testing::readTestScene(host::render::testing::kBallOnFloor), {},
                   before, other),
               std::invalid_argument);
  EXPECT_THROW(host::view::differencePicture(before, other, 1), std::invalid_argument);
  EXPECT_THROW(host::view::maskOver(other, mask), std::invalid_argument);
}

}  // namespace
