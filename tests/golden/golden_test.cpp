// Renders of the showcases and of small scenes that exercise each node of the
// module, compared with reference pictures kept in tests/golden/references/.
// A change that alters every render alike fails here, where comparing renders
// with each other cannot see it.
//
// A pixel differs when one of its channels is more than kPixelTolerance
// display levels away from the reference; a render fails when more than
// kDifferingShare of its pixels differ. Both absorb what the compilers and
// maths libraries of Linux and Windows round differently (a level here, a
// pixel on a silhouette there), never a change of the picture.
//
// On a failure the render and a difference image are written next to the test
// program (golden/NAME.new.png, golden/NAME.diff.png) and named in the
// failure. `make golden` writes every reference anew (see tests/golden/README.md).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/host.h>
#include <host/paths.h>
#include <host/render/frame_renderer.h>
#include <host/render/png.h>
#include <host/render/render_scene.h>
#include <host/render/tile_pool.h>
#include <host/services/scene_services.h>
#include <host/shading/module_hooks.h>

#include "render/png_reader.h"

namespace {

namespace fs = std::filesystem;
using host::render::Colour;
using host::render::Image;

struct GoldenCase {
  const char *name;   // of the reference: references/NAME.png
  const char *scene;  // relative to the repository
  int width;
  int height;
  int samples;
};

void PrintTo(const GoldenCase &golden, std::ostream *out) {
  *out << golden.name;
}

// One row per picture; a new row needs only its reference (`make golden`).
const GoldenCase kCases[] = {
    {"showcase", "examples/showcase.scene", 96, 72, 2},
    {"simple", "examples/simple.scene", 96, 72, 2},
    {"selective", "examples/selective.scene", 96, 72, 2},
    {"selection", "tests/golden/scenes/selection.scene", 64, 48, 2},
    {"comments", "tests/golden/scenes/comments.scene", 64, 48, 2},
    {"light_groups", "tests/golden/scenes/light_groups.scene", 64, 48, 2},
};

constexpr int kPixelTolerance = 4;         // display levels of 255, per channel
constexpr double kDifferingShare = 0.005;  // of the pixels
constexpr int kFrame = 1;
constexpr double kFramesPerSecond = 30.0;

const fs::path kSource = TESSALINE_SOURCE_DIR;

fs::path referencePath(const GoldenCase &golden) {
  return kSource / "tests" / "golden" / "references" / (std::string(golden.name) + ".png");
}

bool updating() {
  const char *update = std::getenv("TESSALINE_GOLDEN_UPDATE");
  return update && *update && std::string(update) != "0";
}

Image render(const GoldenCase &golden) {
  host::Host::instance().reset();
  host::scene::Scene &scene =
      host::SceneServices::instance().loadScene((kSource / golden.scene).string());
  const host::render::RenderScene world = host::render::buildRenderScene(scene);
  host::render::TilePool pool(2);
  host::render::FrameSettings settings;
  settings.width = golden.width;
  settings.height = golden.height;
  settings.samplesPerPixel = golden.samples;
  const host::render::FrameRenderer renderer(world, pool, settings);
  host::shading::ModuleHooks hooks(scene, world,
                                   host::shading::layoutFor(host::Host::instance().identity()));
  Image image;
  renderer.renderSequence({kFrame}, kFramesPerSecond, hooks,
                          [&](int, const Image &rendered) { image = rendered; });
  return image;
}

void writeFile(const fs::path &path, const std::vector<unsigned char> &bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<unsigned char> readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Comparison {
  int differing = 0;  // pixels beyond the tolerance
  int worst = 0;      // largest channel difference, in display levels
  Image difference;   // red where a pixel differs, else the difference, brightened
};

Comparison compare(const std::vector<unsigned char> &rendered,
                   const host::render::testing::DecodedPng &reference) {
  Comparison result;
  result.difference = Image(reference.width, reference.height);
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      const std::size_t at = (std::size_t(y) * reference.width + x) * 3;
      int largest = 0;
      for (int c = 0; c < 3; ++c) {
        largest = std::max(largest, std::abs(int(rendered[at + c]) - int(reference.rgb[at + c])));
      }
      result.worst = std::max(result.worst, largest);
      const float shown = std::min(1.0f, float(largest) * 8.0f / 255.0f);
      result.difference.at(x, y) =
          largest > kPixelTolerance ? Colour{1.0f, 0.0f, 0.0f} : Colour{shown, shown, shown};
      result.differing += largest > kPixelTolerance;
    }
  }
  return result;
}

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {
 protected:
  static void SetUpTestSuite() {
    host::Host::instance().reset();
    host::Host::instance().loadModule(host::defaultModulePath().string());
  }
  static void TearDownTestSuite() {
    host::Host::instance().reset();
    host::Host::instance().unloadModules();
  }
};

TEST_P(GoldenTest, RenderMatchesItsReference) {
  const GoldenCase &golden = GetParam();
  const Image image = render(golden);
  EXPECT_TRUE(host::Host::instance().messages().records().empty())
      << "the render of " << golden.scene << " reported messages";
  // Stored blocks: every platform's reader takes them, with or without libpng.
  const std::vector<unsigned char> encoded = host::render::encodeStoredPng(image);
  const fs::path reference = referencePath(golden);
  if (updating()) {
    writeFile(reference, encoded);
    std::cout << "wrote " << reference.string() << '\n';
    return;
  }

  const fs::path out = fs::current_path() / "golden";
  const fs::path renderedPath = out / (std::string(golden.name) + ".new.png");
  const fs::path differencePath = out / (std::string(golden.name) + ".diff.png");
  fs::remove(renderedPath);
  fs::remove(differencePath);
  if (!fs::exists(reference)) {
    writeFile(renderedPath, encoded);
    FAIL() << "no reference " << reference.string() << "; the render is " << renderedPath.string()
           << " (make golden writes the references)";
  }
  host::render::testing::DecodedPng expected;
  try {
    expected = host::render::testing::StoredPngReader::read(readFile(reference));
  } catch (const std::exception &e) {
    FAIL() << reference.string() << ": " << e.what();
  }
  if (expected.width != image.width() || expected.height != image.height()) {
    writeFile(renderedPath, encoded);
    FAIL() << reference.string() << " is " << expected.width << "x" << expected.height
           << ", the render " << image.width() << "x" << image.height() << " ("
           << renderedPath.string() << ")";
  }
  const Comparison comparison = compare(image.displayBytes(), expected);
  const int pixels = image.width() * image.height();
  if (comparison.differing > int(kDifferingShare * pixels)) {
    writeFile(renderedPath, encoded);
    writeFile(differencePath, host::render::encodeStoredPng(comparison.difference));
    ADD_FAILURE() << golden.name << ": " << comparison.differing << " of " << pixels
                  << " pixels differ from " << reference.string() << " by more than "
                  << kPixelTolerance << " levels (at most " << kDifferingShare * 100
                  << " % may; the largest difference is " << comparison.worst
                  << "). The render: " << renderedPath.string()
                  << ", the difference: " << differencePath.string();
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, GoldenTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
