// Shading a sample through the global shader allocates nothing in the
// module. The module is linked into this program, so that what it allocates
// goes through the counting operator new on every platform (a module library
// with its own runtime would hide it), and it renders the showcase scene:
// Expose Surface reading the sample's own values, a Mixer and a constant in
// the global graph, every surface carrying the shader.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <host/host.h>
#include <host/services/scene_services.h>
#include <host/shading/record_layout.h>
#include <host/shading/render_sequence.h>

#include "common/counting_allocator.h"

extern "C" ModuleDescriptor _mod_descrip;

namespace {

using namespace host;

class ModuleAllocation : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  static void SetUpTestSuite() {
    Host::instance().reset();
    Host::instance().attachModule(_mod_descrip, "tessaline (linked in)");
  }
  static void TearDownTestSuite() {
    Host::instance().unloadModules();
    Host::instance().reset();
  }
};

// A point of each surface seen from above, each on its own pixel.
std::vector<shading::Sample> samplesOfEverySurface(const scene::Scene &scene) {
  std::vector<shading::Sample> samples;
  for (const scene::Surface *surface : scene.surfaces()) {
    shading::Sample sample;
    sample.surface = surface;
    sample.raySource = {0.0, 2.0, 0.0};
    sample.rayLength = 2.0;
    sample.x = int(samples.size());
    samples.push_back(sample);
  }
  return samples;
}

TEST_P(ModuleAllocation, ShadingTheShowcaseAllocatesNothing) {
  const auto [major, minor] = GetParam();
  Host::instance().reset();
  Host::instance().identity().setVersion(major, minor);
  scene::Scene &scene =
      SceneServices::instance().loadScene(TESSALINE_SOURCE_DIR "/examples/showcase.scene");
  shading::RenderSequence render(scene, shading::layoutFor(Host::instance().identity()));
  render.beginRender();
  render.beginFrame(1, 1.0 / 30.0);
  std::vector<shading::Sample> samples = samplesOfEverySurface(scene);
  ASSERT_EQ(samples.size(), 4u);
  std::vector<scene::Vec3> first;
  for (const shading::Sample &sample : samples) first.push_back(render.shade(sample));

  allocations = 0;
  counting = true;
  bool same = true;
  for (int round = 0; round < 200; ++round) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
      same = same && render.shade(samples[i]) == first[i];
    }
  }
  counting = false;
  render.endFrame();
  render.endRender();

  EXPECT_EQ(allocations.load(), 0);
  EXPECT_TRUE(same);
  // The override was at work: the floor's own warm grey came out blue.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i].surface->name != "Floor") continue;
    EXPECT_GT(first[i][2], 1.5 * first[i][0]) << first[i][0] << " " << first[i][2];
  }
}

INSTANTIATE_TEST_SUITE_P(EveryEvaluateBuild, ModuleAllocation,
                         ::testing::Values(std::pair{9, 3}, std::pair{9, 5}, std::pair{11, 0}));

}  // namespace
