// What a render needs is reckoned from the scene before anything is built:
// triangles counted after instancing, the image by its pixels, and a render
// over the budget refused with one line that names the larger part.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <host/render/memory_budget.h>
#include <host/render/scene_geometry.h>
#include <host/scene/scene_file.h>

namespace host::render {
namespace {

// A quad and a triangle in one file, loaded by three items; a line and a
// null count for nothing.
constexpr const char *kScene = R"(SceneVersion 1
ObjectFile "shape" {
  Mesh {
    Point 0 0 0
    Point 1 0 0
    Point 1 1 0
    Point 0 1 0
    Polygon "S" 0 1 2 3
    Polygon "S" 0 1 2
  }
}
Object "A" {
  File "shape"
}
Object "B" {
  File "shape"
  Object "C" {
    File "shape"
  }
}
Null "N"
)";

TEST(MemoryBudget, CountsTrianglesAfterInstancingAsTheGeometryWillHoldThem) {
  const auto scene = scene::readScene(kScene, "budget.scene");
  const RenderNeeds needs = estimateRenderNeeds(*scene, 20, 10);
  EXPECT_EQ(needs.objectItems, 3u);
  EXPECT_EQ(needs.triangles, buildGeometry(*scene).triangleCount());
  EXPECT_EQ(needs.triangles, 9u);
  EXPECT_EQ(needs.vertices, 12u);
  EXPECT_EQ(needs.pixels, 200u);
  EXPECT_EQ(needs.bytes(), 9 * kBytesPerTriangle + 12 * kBytesPerVertex + 200 * kBytesPerPixel);
}

TEST(MemoryBudget, RefusesWithOneLineNamingTheLargerPart) {
  RenderNeeds image;
  image.pixels = std::uint64_t(32768) * 32768;
  try {
    checkMemoryBudget(image, kDefaultMemoryBudget);
    FAIL() << "accepted";
  } catch (const std::runtime_error &error) {
    EXPECT_STREQ(error.what(),
                 "the render needs about 24 GiB, over the memory budget of 4 GiB: the image of "
                 "1073741824 pixels takes 24 GiB (--memory-budget raises the budget)");
  }
  RenderNeeds geometry;
  geometry.objectItems = 2000;
  geometry.triangles = 2000000000;
  geometry.pixels = 640 * 480;
  try {
    checkMemoryBudget(geometry, kDefaultMemoryBudget);
    FAIL() << "accepted";
  } catch (const std::runtime_error &error) {
    EXPECT_EQ(
        std::string(error.what()).find("2000000000 triangles (2000 object items) take 476.8 GiB"),
        std::string(error.what()).find(": ") + 2)
        << error.what();
  }
  EXPECT_NO_THROW(checkMemoryBudget(geometry, std::uint64_t(1) << 40));
  // Counts that would overflow saturate instead of wrapping under the budget.
  RenderNeeds huge;
  huge.triangles = ~std::uint64_t(0) / 2;
  EXPECT_THROW(checkMemoryBudget(huge, ~std::uint64_t(0) - 1), std::runtime_error);
}

TEST(MemoryBudget, SizesReadAndPrintInBinaryUnits) {
  const struct {
    const char *text;
    std::uint64_t bytes;
  } good[] = {{"4G", std::uint64_t(4) << 30},
              {"512m", 512u << 20},
              {"64K", 64u << 10},
              {"2T", std::uint64_t(2) << 40},
              {"1000", 1000}};
  for (const auto &each : good) EXPECT_EQ(parseBytes(each.text), each.bytes) << each.text;
  for (const char *bad : {"", "G", "-1G", "4GB", "4 G", "0", "0G", "99999999999T", "lots"}) {
    EXPECT_THROW(parseBytes(bad), std::invalid_argument) << bad;
  }
  EXPECT_EQ(formatBytes(800), "800 bytes");
  EXPECT_EQ(formatBytes(64u << 10), "64 KiB");
  EXPECT_EQ(formatBytes(std::uint64_t(3) << 29), "1.5 GiB");
}

}  // namespace
}  // namespace host::render
