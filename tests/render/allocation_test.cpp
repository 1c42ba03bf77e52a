// Rendering allocates nothing per pixel, sample, ray or tile: a counting
// operator new sees the same number of allocations for a small frame and
// for one with sixteen times the pixels and twice the samples.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <host/render/frame_renderer.h>
#include <host/render/lambert.h>

#include "render_fixture.h"

#include "common/counting_allocator.h"

namespace host::render {
namespace {

long allocationsToRender(const RenderScene &view, TilePool &pool, int width, int samples) {
  FrameSettings settings;
  settings.width = width;
  settings.height = width * 3 / 4;
  settings.samplesPerPixel = samples;
  settings.tileSize = 8;
  const FrameRenderer renderer(view, pool, settings);
  LambertShading shading(view);
  allocations = 0;
  counting = true;
  const Image image = renderer.renderFrame(0, 0.0, shading);
  counting = false;
  return allocations;
}

TEST(Allocation, RenderingAllocatesNothingPerPixelOrSample) {
  const auto scene = testing::readTestScene(testing::kBallOnFloor);
  const RenderScene view = buildRenderScene(*scene);
  TilePool pool(2);
  const long small = allocationsToRender(view, pool, 16, 1);
  const long large = allocationsToRender(view, pool, 64, 2);
  EXPECT_EQ(small, large);
  EXPECT_LE(small, 2);  // the image, and at most the tile work's wrapper
}

}  // namespace
}  // namespace host::render
