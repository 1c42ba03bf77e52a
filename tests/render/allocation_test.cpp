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

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void *allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void *memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void *operator new(std::size_t size) {
  return allocate(size);
}
void *operator new[](std::size_t size) {
  return allocate(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void *memory) noexcept {
  std::free(memory);
}
void operator delete[](void *memory) noexcept {
  std::free(memory);
}
void operator delete(void *memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void *memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void *memory, const std::nothrow_t &) noexcept {
  std::free(memory);
}
void operator delete[](void *memory, const std::nothrow_t &) noexcept {
  std::free(memory);
}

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
