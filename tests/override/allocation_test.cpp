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
#include <host/panels/xpanel_service.h>
#include <host/render/render_scene.h>
#include <host/services/scene_services.h>
#include <host/shading/module_hooks.h>
#include <host/shading/record_layout.h>
#include <host/shading/render_sequence.h>
#include <host/shading/shading_nodes.h>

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
      .add(shading::diffuseShading(), "Diffuse")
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

// A module node in `graph`, its settings read from `data` as a scene stores
// them.
void addModuleNode(nodes::NodeEditor &graph, const char *server, const char *name,
                   const char *data) {
  nodes::GraphBuilder(graph).add(server, name);
  if (!*data) return;
  blocks::LoadState settings(data, name);
  ASSERT_EQ(static_cast<nodes::ModuleNode &>(*graph.node(name)).load(*settings.record()), "")
      << name;
}

// Every node of the module in one global graph, each evaluated for every
// sample: the filters of all eight kinds chained through their logic
// inputs (so each decides every sample), Boolean Logic fed by one of them
// and an Integer Comment into the last filter's invert, Light Groups
// nested twice inside a Global Light Group node around a Diffuse Shading
// node, Expose Surface, and the other comment nodes into root inputs; the
// scene's own light group over all of it. The samples are found by rays, as
// a render finds them, so that the filters read real polygons, points and
// weight maps.
TEST_P(ModuleAllocation, ShadingThroughEveryModuleNodeAllocatesNothing) {
  scene::Scene &scene = loadShowcase(GetParam());
  auto &service = *static_cast<veskNodalShadingFuncs *>(
      globalLookup("veskTessalineServices", LWGLOBAL_TRANSIENT));
  service.setUseLightGroup(1);
  panels::FormAnswer byName;
  byName.values = {{0x9000, 2}, {0x9003, std::string("Key|Fill")}};
  panels::XPanelService::instance().answerNextForm(byName);
  service.editLightGroup();

  const render::RenderScene world = render::buildRenderScene(scene);
  shading::ModuleHooks hooks(scene, world, shading::layoutFor(Host::instance().identity()));
  hooks.beforeRender();
  nodes::NodeEditor &graph =
      *nodes::NodeSystem::instance().editorTitled("tessaline: Global Surface Override");
  graph.clear();
  const char *filters[] = {
      "FilterType 1\nFilter {\n  FilterString \"floor|rub*\"\n}\n",
      "FilterType 2\nFilter {\n  FilterString \"Rig\"\n  IncludeChildren u8:1\n}\n",
      "FilterType 3\nFilter {\n  FilterString \"B?ll\"\n}\n",
      "FilterType 4\nFilter {\n  WeightMap \"wear\"\n}\n",
      "FilterType 5\nFilter {\n  FilterString \"*gloss*\"\n}\n",
      "FilterType 6\nFilter {\n  Object {\n    Name \"Ball.lwo\"\n    Surface \"Rubber\"\n  }\n}\n",
      "FilterType 7\nFilter {\n  Surface \"Floor\"\n}\n",
      "FilterType 8\nFilter {\n  Items {\n    Item \"Stand\"\n  }\n}\n",
  };
  for (int i = 0; i < 8; ++i) {
    const std::string name = "Filter " + std::to_string(i + 1);
    // Every filter but the first also asks the one before it.
    const std::string data = (i > 0 ? "LogicOperation 2\n" : "") + std::string(filters[i]);
    addModuleNode(graph, "veskFilter", name.c_str(), data.c_str());
    if (i > 0) graph.connect("Filter " + std::to_string(i), "Logic", name, "Logic");
  }
  addModuleNode(graph, "veskBoolLogic", "Logic", "Operation 1\n");
  addModuleNode(graph, "veskGetIntegerComment", "Steps", "Setting {\n  CommentName \"steps\"\n}\n");
  addModuleNode(graph, "veskGetScalarComment", "Gloss", "Setting {\n  CommentName \"gloss\"\n}\n");
  addModuleNode(graph, "veskGetColourComment", "Tint", "Setting {\n  CommentName \"tint\"\n}\n");
  addModuleNode(graph, "veskGetVectorComment", "Offset",
                "Setting {\n  CommentName \"offset\"\n}\n");
  addModuleNode(graph, "veskExposeSurface", "Own", "");
  const char *byLightName = "FilterType 2\nFilter {\n  FilterString \"Key|Fill|Rim\"\n}\n";
  addModuleNode(graph, "veskLightGroup", "Inner group", byLightName);
  addModuleNode(graph, "veskLightGroup", "Outer group", byLightName);
  addModuleNode(graph, "veskGlobalLightGroup", "Scene group", "");
  nodes::GraphBuilder(graph)
      .add(shading::diffuseShading(), "Diffuse")
      .connect("Filter 7", "Logic", "Logic", "A")
      .connect("Steps", "Integer", "Logic", "B")
      .connect("Logic", "Out", "Filter 8", "Invert")
      .connect("Diffuse", "Colour", "Inner group", "Colour")
      .connect("Inner group", "Colour", "Outer group", "Colour")
      .connect("Outer group", "Colour", "Scene group", "Colour")
      .connect("Scene group", "Colour", "Filter 8", "newColour")
      .connect("Own", "Colour", "Filter 8", "baseColour")
      .connect("Filter 8", "Colour", "Surface", "Diffuse Shading")
      .connect("Tint", "Colour", "Surface", "Colour")
      .connect("Gloss", "Scalar", "Surface", "Specular")
      .connect("Offset", "Vector", "Surface", "Refraction Shading");
  render::FrameInfo frame;
  frame.frame = 1;
  frame.time = 1.0 / 30.0;
  hooks.beforeFrame(frame);
  EXPECT_TRUE(Host::instance().messages().records().empty());

  // Straight down onto the floor, the ball and the stand.
  std::vector<std::pair<render::Ray, render::Hit>> found;
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      render::Ray ray;
      ray.origin = {-1.5f + 0.27f * float(i), 5.0f, -1.5f + 0.27f * float(j)};
      ray.direction = {0.0f, -1.0f, 0.0f};
      render::Hit hit;
      if (world.bvh.closestHit(ray, hit)) found.push_back({ray, hit});
    }
  }
  ASSERT_GT(found.size(), 100u);
  std::vector<render::Colour> first;
  for (const auto &[ray, hit] : found) first.push_back(hooks.shade(hit, ray, 0));
  allocations = 0;
  counting = true;
  bool steady = true;
  for (int round = 0; round < 20; ++round) {
    for (std::size_t i = 0; i < found.size(); ++i) {
      const render::Colour colour = hooks.shade(found[i].second, found[i].first, 0);
      steady = steady && colour.r == first[i].r && colour.g == first[i].g && colour.b == first[i].b;
    }
  }
  counting = false;
  hooks.afterFrame(frame);
  hooks.afterRender();
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(steady);
}

INSTANTIATE_TEST_SUITE_P(EveryEvaluateBuild, ModuleAllocation,
                         ::testing::Values(std::pair{9, 3}, std::pair{9, 5}, std::pair{11, 0}));

}  // namespace
