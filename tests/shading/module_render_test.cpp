// The tessaline module's own master and shader through a render: its global
// graph reaches each surface's samples under every host version the module
// tells apart, and the host's lighting finishes what the graph left. And its
// settings command, through the host's scene commands.
#include <fstream>

#include <gtest/gtest.h>

#include <host/nodes/graph_builder.h>
#include <host/nodes/node_system.h>
#include <host/shading/render_sequence.h>
#include <host/shading/scene_commands.h>

#include "shading_fixture.h"

namespace host::shading {
namespace {

using testing::near;

class ModuleRenderTest : public testing::ShadingTest {
 protected:
  static void SetUpTestSuite() {
    Host::instance().reset();
    Host::instance().loadModule(defaultModulePath().string());
  }
  static void TearDownTestSuite() { Host::instance().unloadModules(); }
  void SetUp() override {}
  void TearDown() override { Host::instance().reset(); }

  // A floor with the module's shader under a light from above, in a scene
  // with the module's master, for host version `major`.`minor`.
  scene::Surface &lightFloor(int major, int minor) {
    Host::instance().reset();
    Host::instance().identity().setVersion(major, minor);
    scene().masters() = {slot("MasterHandler", "veskTessaline")};
    scene::Surface &floor = addSurface();
    floor.shaders = {slot("ShaderHandler", "veskTessaline")};
    addLightFromAbove(0.5);
    return floor;
  }

  static nodes::NodeEditor &globalGraph() {
    return *nodes::NodeSystem::instance().editorTitled("tessaline: Global Surface Override");
  }
};

TEST_F(ModuleRenderTest, GlobalGraphReachesTheSampleUnderEveryHostVersion) {
  const std::pair<int, int> versions[] = {{9, 3}, {9, 5}, {9, 6}, {10, 0}, {11, 0}};
  for (const auto &[major, minor] : versions) {
    SCOPED_TRACE(std::to_string(major) + "." + std::to_string(minor));
    scene::Surface &floor = lightFloor(major, minor);
    RenderSequence render(scene(), layoutFor(Host::instance().identity()));
    render.beginRender();
    EXPECT_TRUE(Host::instance().messages().records().empty());
    nodes::GraphBuilder(globalGraph())
        .add(nodes::constantColour(0.2, 0.4, 0.6), "Tint")
        .add(nodes::constantColour(0, 0, 0.25), "Sheen")
        .connect("Tint", "Out", "Surface", "Colour")
        .connect("Sheen", "Out", "Surface", "Specular Shading");
    render.beginFrame(1, 0.0);
    const scene::Vec3 colour = render.shade(sampleOn(&floor));
    render.endRender();
    // The graph's colour, lit by the host at half strength, plus the
    // graph's specular shading, which the shader's flags claim.
    EXPECT_TRUE(near(colour, {0.1, 0.2, 0.3 + 0.25}, 1e-12));
  }
}

TEST_F(ModuleRenderTest, ColourOverrideReplacesTheWholeSample) {
  scene::Surface &floor = lightFloor(11, 0);
  RenderSequence render(scene(), RecordLayout::V96);
  render.beginRender();
  nodes::GraphBuilder(globalGraph())
      .add(nodes::constantColour(1, 0, 1), "Magenta")
      .connect("Magenta", "Out", "Surface", "Colour Override");
  render.beginFrame(1, 0.0);
  EXPECT_TRUE(near(render.shade(sampleOn(&floor)), {1, 0, 1}));
  render.endRender();
}

// The whole road from a scene file: the master's saved data holds the global
// graph, two surfaces carry the shader, and both come out overridden.
TEST_F(ModuleRenderTest, ASceneFileWithTheOverrideShowsItOnEverySurface) {
  Host::instance().reset();
  const std::string text = R"(SceneVersion 1
Server "MasterHandler" "veskTessaline" {
  Data {
    Enabled u8:1
    Nodes {
      Node "Green" {
        Native "ColourConstant"
        Set "Value" 0 1 0
      }
      Link "Green" "Out" "Surface" "Colour Override"
    }
  }
}
ObjectFile "Objects/Box.lwo" {
  Box {
    Surface "Red"
  }
  Surface "Red" {
    Color 1 0 0
    Shader "veskTessaline"
  }
  Surface "Blue" {
    Color 0 0 1
    Shader "veskTessaline"
  }
}
Object "Box" {
  File "Objects/Box.lwo"
}
)";
  const std::string path = ::testing::TempDir() + "override.scene";
  { std::ofstream(path) << text; }
  SceneServices::instance().loadScene(path);
  RenderSequence render(scene(), RecordLayout::V96);
  render.beginRender();
  render.beginFrame(1, 0.0);
  const auto surfaces = scene().surfaces();
  ASSERT_EQ(surfaces.size(), 2u);
  for (const scene::Surface *surface : surfaces) {
    EXPECT_TRUE(near(render.shade(sampleOn(surface)), {0, 1, 0})) << surface->name;
  }
  render.endFrame();
  render.endRender();
}

TEST_F(ModuleRenderTest, SettingsCommandAddsTheMasterOnceAndOpensItsPanel) {
  Host::instance().reset();
  const ModuleFile &module = *Host::instance().modules().front();
  for (int run = 0; run < 2; ++run) {
    LWLayoutGeneric local = Host::instance().commands().layoutGeneric();
    ASSERT_EQ(module.activate(LWLAYOUTGENERIC_CLASS, "veskTessaline", 1, &local), AFUNC_OK);
  }
  ASSERT_EQ(scene().masters().size(), 1u);
  EXPECT_EQ(scene().masters()[0].name, "veskTessaline");
  EXPECT_NE(SceneInstances::instance().master(scene().masters()[0]), nullptr);
  EXPECT_EQ(
      SceneCommands::instance().openedPanels(),
      (std::vector<std::string>{"MasterHandler veskTessaline", "MasterHandler veskTessaline"}));
  EXPECT_TRUE(SceneCommands::instance().errors().empty());
}

}  // namespace
}  // namespace host::shading
