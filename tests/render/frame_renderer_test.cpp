// Frames: the hooks in their order, also when shading fails; misses see the
// background; the image does not depend on the number of threads.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <host/render/frame_renderer.h>
#include <host/render/lambert.h>
#include <host/render/png.h>

#include "render_fixture.h"

namespace host::render {
namespace {

// One triangle covering the left half of the view of a camera at the
// origin looking along +Z with zoom 1 (a 90 degree view).
RenderScene leftHalfScene() {
  // The triangle lies on z = 1 and spans x from -100 to 0. With zoom 1 the view spans -1 to 1
  // across at that distance, so exactly the left half of the image hits it.
  RenderScene scene;
  scene.geometry.addSurface(nullptr);
  const std::uint32_t a = scene.geometry.addVertex({0, -100, 1}),
                      b = scene.geometry.addVertex({0, 100, 1}),
                      c = scene.geometry.addVertex({-100, 0, 1});
  scene.geometry.addTriangle({{a, b, c}});
  // The tree is built after the triangle is added, so it contains it.
  scene.bvh = Bvh(scene.geometry);
  scene.camera = Camera({0, 0, 0}, {0, 0, 0}, 1.0);
  return scene;
}

// Writes down every hook call; shades a colour made of the thread number
// and the hit's distance, and fails on request.
class RecordingHooks : public FrameHooks {
 public:
  void beforeRender() override { log.push_back("beforeRender"); }
  void beforeFrame(const FrameInfo &frame) override {
    // The time is cut to four characters, so 2.0 becomes "2.00" and 1/24 becomes "0.04".
    log.push_back("beforeFrame " + std::to_string(frame.frame) + " " +
                  std::to_string(frame.time).substr(0, 4) + " threads " +
                  std::to_string(frame.threads));
  }
  // Green marks a hit and red holds the distance, so tests can tell hits from the blue background.
  Colour shade(const Hit &hit, const Ray &, int thread) override {
    if (failShading) throw std::runtime_error("shading failed");
    return {hit.t, 1.0f, 0.0f};
  }
  void afterFrame(const FrameInfo &frame) override {
    log.push_back("afterFrame " + std::to_string(frame.frame));
  }
  void afterRender() override { log.push_back("afterRender"); }

  std::vector<std::string> log;
  bool failShading = false;
};

// Tiles of 3 do not divide 8 × 4 evenly, so edge tiles are partial: 3, 3, 2 across and 3, 1 down.
FrameSettings smallFrame() {
  FrameSettings settings;
  settings.width = 8;
  settings.height = 4;
  settings.tileSize = 3;
  settings.background = {0.0f, 0.0f, 0.5f};
  return settings;
}

TEST(FrameRenderer, MissesSeeTheBackgroundAndHitsAreShaded) {
  const RenderScene scene = leftHalfScene();
  TilePool pool(2);
  RecordingHooks hooks;
  const Image image = FrameRenderer(scene, pool, smallFrame()).renderFrame(0, 0.0, hooks);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      const Colour c = image.at(x, y);
      // The centre of pixel 3 lies at -1 + 2 × 3.5 / 8 = -0.125 across, still left of the
      // triangle's edge. Pixels 0 to 3 hit, and their slanted rays make t greater than 1.
      if (x < 4) {
        EXPECT_EQ(c.g, 1.0f) << x << "," << y;
        EXPECT_GT(c.r, 1.0f);  // the distance to the plane z = 1
      } else {
        EXPECT_EQ(c, smallFrame().background) << x << "," << y;
      }
    }
  }
}

TEST(FrameRenderer, APixelIsTheMeanOfItsSamples) {
  const RenderScene scene = leftHalfScene();
  TilePool pool(1);
  FrameSettings settings = smallFrame();
  // The middle pixel spans -1/3 to 1/3, so about half of its 64 samples hit and its green is near
  // 0.5. Pixel 0 lies wholly on the triangle and pixel 2 wholly on the black background.
  settings.width = 3;  // the middle pixel straddles the triangle's edge
  settings.height = 1;
  settings.samplesPerPixel = 64;
  settings.background = {0.0f, 0.0f, 0.0f};
  RecordingHooks hooks;
  const Image image = FrameRenderer(scene, pool, settings).renderFrame(0, 0.0, hooks);
  EXPECT_EQ(image.at(0, 0).g, 1.0f);
  EXPECT_NEAR(image.at(1, 0).g, 0.5f, 0.1f);
  EXPECT_EQ(image.at(2, 0).g, 0.0f);
}

TEST(FrameRenderer, SequenceCallsTheHooksAroundEveryFrame) {
  const RenderScene scene = leftHalfScene();
  TilePool pool(3);
  RecordingHooks hooks;
  std::vector<int> delivered;
  // The times in the log match frame / 2.0: 4 gives 2.00 and 7 gives 3.50. The thread count
  // reported is the pool's size of 3.
  FrameRenderer(scene, pool, smallFrame())
      .renderSequence({4, 7}, 2.0, hooks, [&](int frame, const Image &image) {
        delivered.push_back(frame);
        EXPECT_EQ(image.width(), 8);
      });
  EXPECT_EQ(delivered, (std::vector<int>{4, 7}));
  EXPECT_EQ(hooks.log, (std::vector<std::string>{"beforeRender", "beforeFrame 4 2.00 threads 3",
                                                 "afterFrame 4", "beforeFrame 7 3.50 threads 3",
                                                 "afterFrame 7", "afterRender"}));
}

// Shading throws in frame 1. afterFrame 1 and afterRender are still logged, and frame 2 never
// begins.
TEST(FrameRenderer, AfterHooksRunWhenShadingFails) {
  const RenderScene scene = leftHalfScene();
  TilePool pool(2);
  RecordingHooks hooks;
  hooks.failShading = true;
  EXPECT_THROW(FrameRenderer(scene, pool, smallFrame()).renderSequence({1, 2}, 24.0, hooks, {}),
               std::runtime_error);
  EXPECT_EQ(hooks.log, (std::vector<std::string>{"beforeRender", "beforeFrame 1 0.04 threads 2",
                                                 "afterFrame 1", "afterRender"}));
}

TEST(FrameRenderer, RefusesSettingsItCannotRender) {
  const RenderScene scene = leftHalfScene();
  TilePool pool(1);
  FrameSettings settings = smallFrame();
  // Unary + turns each captureless lambda into a function pointer, so the braced list has one
  // element type. Each bad setting must make the constructor throw.
  for (auto change :
       {+[](FrameSettings &s) { s.width = -1; }, +[](FrameSettings &s) { s.samplesPerPixel = 0; },
        +[](FrameSettings &s) { s.tileSize = 0; }}) {
    FrameSettings bad = settings;
    change(bad);
    EXPECT_THROW(FrameRenderer(scene, pool, bad), std::invalid_argument);
  }
  RecordingHooks hooks;
  // With a zero second argument the sequence throws before any hook runs, so the log stays empty.
  EXPECT_THROW(FrameRenderer(scene, pool, settings).renderSequence({1}, 0.0, hooks, {}),
               std::invalid_argument);
  EXPECT_TRUE(hooks.log.empty());
}

// The lit test scene with several samples per pixel, so that shading,
// shadows and sample positions all take part.
TEST(FrameRenderer, ImagesAreIdenticalForOneTwoAndFourThreads) {
  const auto scene = testing::readTestScene(testing::kBallOnFloor);
  const RenderScene view = buildRenderScene(*scene);
  FrameSettings settings;
  settings.width = 96;
  settings.height = 64;
  settings.samplesPerPixel = 4;
  settings.tileSize = 16;
  std::vector<std::vector<unsigned char>> files;
  std::vector<std::vector<Colour>> pixels;
  for (int threads : {1, 2, 4}) {
    TilePool pool(threads);
    LambertShading shading(view, {0.05f, 0.05f, 0.05f});
    const Image image = FrameRenderer(view, pool, settings).renderFrame(0, 0.0, shading);
    pixels.push_back(image.pixels());
    files.push_back(encodePng(image));
  }
  for (std::size_t i = 1; i < pixels.size(); ++i) {
    ASSERT_EQ(pixels[i].size(), pixels[0].size());
    // memcmp compares the colours byte for byte, which is stricter than comparing floats with ==.
    EXPECT_EQ(std::memcmp(pixels[i].data(), pixels[0].data(), pixels[0].size() * sizeof(Colour)), 0)
        << "run " << i;
    // The encoded PNG files must match too.
    EXPECT_EQ(files[i], files[0]) << "run " << i;
  }
}

}  // namespace
}  // namespace host::render
