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

#include <host/blocks/load_state.h>
#include <host/host.h>
#include <host/nodes/graph_builder.h>
#include <host/nodes/module_node.h>
#include <host/nodes/node_system.h>
#include <host/nodes/shading_nodes.h>
#include <host/panels/xpanel_service.h>
#include <host/render/render_scene.h>
#include <host/services/scene_services.h>
#include <host/shading/module_hooks.h>
#include <host/shading/record_layout.h>
#include <host/shading/render_sequence.h>

#include "common/counting_allocator.h"
#include "service/shading_service.h"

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

// The showcase, for the host version of the parameter.
scene::Scene &loadShowcase(std::pair<int, int> version) {
  Host::instance().reset();
  Host::instance().identity().setVersion(version.first, version.second);
  return SceneServices::instance().loadScene(TESSALINE_SOURCE_DIR "/examples/showcase.scene");
}

struct Shaded {
  std::vector<scene::Vec3> first;  // the colours of the first, uncounted round
  bool steady = true;              // later rounds gave the same colours
  long allocations = 0;            // while the later rounds ran
};

// Every sample once (a thread's first sample may set up its slots), then
// 200 rounds of them while allocations are counted; ends the frame.
Shaded shadeCounting(shading::RenderSequence &render, const std::vector<shading::Sample> &samples) {
  Shaded shaded;
  for (const shading::Sample &sample : samples) shaded.first.push_back(render.shade(sample));
  allocations = 0;
  counting = true;
  for (int round = 0; round < 200; ++round) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
      shaded.steady = shaded.steady && render.shade(samples[i]) == shaded.first[i];
    }
  }
  counting = false;
  shaded.allocations = allocations.load();
  render.endFrame();
  render.endRender();
  return shaded;
}

TEST_P(ModuleAllocation, ShadingTheShowcaseAllocatesNothing) {
  scene::Scene &scene = loadShowcase(GetParam());
  shading::RenderSequence render(scene, shading::layoutFor(Host::instance().identity()));
  render.beginRender();
  render.beginFrame(1, 1.0 / 30.0);
  const std::vector<shading::Sample> samples = samplesOfEverySurface(scene);
  ASSERT_EQ(samples.size(), 5u);
  const Shaded shaded = shadeCounting(render, samples);
  const std::vector<scene::Vec3> &first = shaded.first;

  EXPECT_EQ(shaded.allocations, 0);
  EXPECT_TRUE(shaded.steady);
  // The override was at work: the floor's own warm grey came out blue.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i].surface->name != "Floor") continue;
    EXPECT_GT(first[i][2], 1.5 * first[i][0]) << first[i][0] << " " << first[i][2];
  }
}

// Whole camera rays of the showcase through the renderer's hooks: the
// mirror floor's blurred reflections, the glass ball's refractions and the
// shadow rays that ask the shader how clear each surface is, all shaded
// through the module.
TEST_P(ModuleAllocation, TracingTheShowcaseAllocatesNothing) {
  scene::Scene &scene = loadShowcase(GetParam());
  const render::RenderScene world = render::buildRenderScene(scene);
  shading::ModuleHooks hooks(scene, world, shading::layoutFor(Host::instance().identity()));
  render::FrameInfo info;
  hooks.beforeRender();
  hooks.beforeFrame(info);
  std::vector<std::pair<render::Ray, render::Hit>> hits;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 32; ++x) {
      const render::Ray ray = world.camera.primaryRay(x + 0.5f, y + 0.5f, 32, 24);
      render::Hit hit;
      if (world.bvh.closestHit(ray, hit)) hits.emplace_back(ray, hit);
    }
  }
  ASSERT_GT(hits.size(), 400u);
  std::vector<render::Colour> first;
  for (const auto &[ray, hit] : hits) first.push_back(hooks.shade(hit, ray, 0));
  allocations = 0;
  counting = true;
  bool steady = true;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < hits.size(); ++i) {
      steady = steady && hooks.shade(hits[i].second, hits[i].first, 0) == first[i];
    }
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_TRUE(steady);
  hooks.afterFrame(info);
  hooks.afterRender();
}

// Light groups restrict every light query of the graph per sample: the
// scene's group around the whole graph, a Global Light Group node and a
// Light Group node nested inside it.
TEST_P(ModuleAllocation, ShadingThroughLightGroupsAllocatesNothing) {
  scene::Scene &scene = loadShowcase(GetParam());
  shading::RenderSequence render(scene, shading::layoutFor(Host::instance().identity()));
  render.beginRender();
  auto &service = *static_cast<veskNodalShadingFuncs *>(
      globalLookup("veskTessalineServices", LWGLOBAL_TRANSIENT));
  service.setUseLightGroup(1);
  panels::FormAnswer byName;
  byName.values = {{0x9000, 2}, {0x9003, std::string("Key|Fill")}};
  panels::XPanelService::instance().answerNextForm(byName);
  service.editLightGroup();
  nodes::NodeEditor &graph =
      *nodes::NodeSystem::instance().editorTitled("tessaline: Global Surface Override");
  nodes::GraphBuilder(graph)
      .add(nodes::diffuseShading(), "Diffuse")
      .add("veskLightGroup", "Group")
      .add("veskGlobalLightGroup", "Scene group")
      .connect("Diffuse", "Colour", "Group", "Colour")
      .connect("Group", "Colour", "Scene group", "Colour")
      .connect("Scene group", "Colour", "Surface", "Diffuse Shading");
  blocks::LoadState keyOnly("FilterType 2\nFilter {\n  FilterString \"Key\"\n}\n", "group");
  ASSERT_EQ(static_cast<nodes::ModuleNode &>(*graph.node("Group")).load(*keyOnly.record()), "");
  render.beginFrame(1, 1.0 / 30.0);
  EXPECT_EQ(shadeCounting(render, samplesOfEverySurface(scene)).allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryEvaluateBuild, ModuleAllocation,
                         ::testing::Values(std::pair{9, 3}, std::pair{9, 5}, std::pair{11, 0}));

}  // namespace
