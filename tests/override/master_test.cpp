#include <memory>
#include <string>

#include <host/blocks/load_state.h>
#include <host/blocks/save_state.h>
#include <lwsdk/shading.h>

#include "common/module_fixture.h"
#include "master.h"
#include "service/shading_service.h"

namespace {

// Panel control ids passed to `setValue`, `value` and `choices`.
constexpr std::uint32_t kGlobalShading = 0x801, kDisableSurfaceNodes = 0x803, kSceneEditing = 0x802;

class MasterTest : public ModuleTest {
 protected:
  // Null when no editor has this title, so the test below also shows that making a master creates
  // the graph.
  host::nodes::NodeEditor *graph() const {
    return nodes().editorTitled("tessaline: Global Surface Override");
  }
  host::scene::Scene &scene() { return host::SceneServices::instance().scene(); }
};

TEST_F(MasterTest, DescribesItselfAndAsksForRenderEvents) {
  Master master;
  EXPECT_EQ(master.flags(), 2u);
  EXPECT_NE(graph(), nullptr);
  // An event code the master does not handle returns 0.0.
  EXPECT_EQ(master.event(0x999), 0.0);
}

TEST_F(MasterTest, SavesItsBlocksInOrderAndReloadsThem) {
  Master master;
  // GlobalShading off and DisableSurfaceNodes on, so the reloads below can only show these values
  // if the saved data carried them.
  master.panel().setValue(kGlobalShading, 0);
  master.panel().setValue(kDisableSurfaceNodes, 1);
  const std::string text = master.save();
  const auto at = [&](const char *token) { return text.find(token); };
  ASSERT_NE(at("Version"), std::string::npos) << text;
  EXPECT_LT(at("Version"), at("Enabled"));
  EXPECT_LT(at("Enabled"), at("Nodes"));
  EXPECT_LT(at("Nodes"), at("DisableSurfaceNodes"));
  EXPECT_LT(at("DisableSurfaceNodes"), at("LightGroup"));

  Master other;
  // `load` returns a null LWError when the data is accepted.
  ASSERT_EQ(other.load(text), nullptr);
  EXPECT_EQ(other.panel().value(kGlobalShading), host::panels::Value(0));
  EXPECT_EQ(other.panel().value(kDisableSurfaceNodes), host::panels::Value(1));
  // Binary too.
  Master third;
  // A fresh instance reads the binary encoding of the same settings.
  ASSERT_EQ(third.load(master.save(host::blocks::Encoding::Binary)), nullptr);
  EXPECT_EQ(third.panel().value(kDisableSurfaceNodes), host::panels::Value(1));
}

TEST_F(MasterTest, OnlyTheByteOneLoadsAsTrueAndStopEndsTheData) {
  Master master;
  // A u8 of 2 is not read as true, so both options come back 0.
  ASSERT_EQ(master.load("Enabled u8:2\nDisableSurfaceNodes u8:2\n"), nullptr);
  EXPECT_EQ(master.panel().value(kGlobalShading), host::panels::Value(0));
  EXPECT_EQ(master.panel().value(kDisableSurfaceNodes), host::panels::Value(0));

  // Reading stops at EndPlugin, so Enabled becomes 1 and the DisableSurfaceNodes line after it is
  // ignored; the value stays 0 from the previous load.
  ASSERT_EQ(master.load("Enabled u8:1\nEndPlugin\nDisableSurfaceNodes u8:1\n"), nullptr);
  EXPECT_EQ(master.panel().value(kGlobalShading), host::panels::Value(1));
  EXPECT_EQ(master.panel().value(kDisableSurfaceNodes), host::panels::Value(0));
}

// Three surfaces with graphs: two on, one already off before the render.
class RenderEvents : public MasterTest {
 protected:
  // Surfaces A, B and C each point at their own editor through `surface.nodes.editor`; `editors_`
  // keeps them in that order for `states()`.
  void SetUp() override {
    MasterTest::SetUp();
    auto &file = scene().addObjectFile("Box.lwo");
    for (const char *name : {"A", "B", "C"}) {
      auto &surface = scene().addSurface(file, name);
      auto &editor = nodes().createEditor(std::string("Surface ") + name, "Surface");
      surface.nodes.editor = editor.id();
      editors_.push_back(&editor);
    }
    // Editor B, already off, is what tells "switched off by the render" apart from "was off".
    editors_[1]->setState(0);
  }
  std::vector<short> states() const {
    std::vector<short> s;
    for (auto *e : editors_) s.push_back(e->state());
    return s;
  }
  std::vector<host::nodes::NodeEditor *> editors_;
};

TEST_F(RenderEvents, SwitchOffTheOnGraphsForTheRenderAndBackAfter) {
  Master master;
  master.panel().setValue(kDisableSurfaceNodes, 1);
  // With the option on, render start turns every graph off: {1,0,1} becomes {0,0,0}.
  master.event(LWEVNT_RENDER_START);
  EXPECT_EQ(states(), (std::vector<short>{0, 0, 0}));
  master.event(LWEVNT_RENDER_DONE);
  // Render done restores only the graphs it turned off, so A and C return to 1 and B stays 0.
  EXPECT_EQ(states(), (std::vector<short>{1, 0, 1}));
}

TEST_F(RenderEvents, WithTheSwitchOffNothingChanges) {
  Master master;
  // DisableSurfaceNodes is never set here, and the states stay as SetUp left them.
  master.event(LWEVNT_RENDER_START);
  master.event(LWEVNT_RENDER_DONE);
  EXPECT_EQ(states(), (std::vector<short>{1, 0, 1}));
}

// Switching the option off during a render must not leave the user's graphs
// off for good.
TEST_F(RenderEvents, GraphsComeBackWhenTheSwitchGoesOffDuringTheRender) {
  Master master;
  master.panel().setValue(kDisableSurfaceNodes, 1);
  master.event(LWEVNT_RENDER_START);
  // Clearing the option between the events must not stop render done from restoring A and C.
  master.panel().setValue(kDisableSurfaceNodes, 0);
  master.event(LWEVNT_RENDER_DONE);
  EXPECT_EQ(states(), (std::vector<short>{1, 0, 1}));
}

TEST_F(MasterTest, RemovingTheMasterLeavesAnEmptyNewlyNamedGraph) {
  // Held in a unique_ptr so the master can be destroyed partway through while the test still holds
  // the service.
  auto shaderUser = std::make_unique<Master>();
  auto *service = static_cast<veskNodalShadingFuncs *>(
      host::globalLookup("veskTessalineServices", LWGLOBAL_ACQUIRE));
  // The acquired service keeps the global graph alive after the master goes; it is released at the
  // end.
  service->acquire();
  graph()->addNativeNode(host::nodes::constantInt(0), "Zero");
  // Destroying the master leaves the graph in place but empties it of the "Zero" node added above.
  shaderUser.reset();
  ASSERT_NE(graph(), nullptr);
  EXPECT_TRUE(graph()->nodes().empty());
  service->release();
}

TEST_F(MasterTest, WithoutTheServiceTheMasterCannotBeMade) {
  // With the host identity at 9.2, creation fails and the error names the missing global.
  host().identity().setVersion(9, 2);
  LWInstanceFuncs inst{};
  LWItemFuncs item{};
  // Built by hand rather than through `Master`, whose constructor expects a non-null instance.
  LWMasterHandler handler{&inst, &item, 0, nullptr, nullptr};
  const auto &module = *host().modules().front();
  ASSERT_EQ(module.activate(LWMASTER_HCLASS, "veskTessaline", 4, &handler), AFUNC_OK);
  LWError error = nullptr;
  EXPECT_EQ(inst.create(nullptr, nullptr, &error), nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error, "Global veskTessalineServices not available.");
}

// The master owns its panel; a node's panel belongs to the host.
TEST_F(MasterTest, TheMasterTakesItsPanelWithItANodeDoesNot) {
  host::panels::XPanel *masterPanel = nullptr;
  {
    Master master;
    // The pointer outlives `master`, so the panel's destroyed flag can be read after the scope
    // ends.
    masterPanel = &master.panel();
    EXPECT_FALSE(masterPanel->destroyed());
  }
  EXPECT_TRUE(masterPanel->destroyed());

  auto &editor = nodes().createEditor("Own graph", "Surface");
  auto &logic = editor.addModuleNode("veskBoolLogic", "Logic");
  host::panels::XPanel &nodePanel = panelOf(logic);
  // Removing the node from its editor leaves the node's panel alive.
  editor.removeNode("Logic");
  EXPECT_FALSE(nodePanel.destroyed());
}

TEST_F(MasterTest, PanelShowsItsGroupsAndTheSceneEditingMenu) {
  Master master;
  auto &panel = master.panel();
  // Choice 0 adds and choice 1 removes, matching the indices `pickCommand` is given in the scene
  // editing tests.
  EXPECT_EQ(panel.choices(kSceneEditing),
            (std::vector<std::string>{"Add All Shaders", "Remove All Shaders"}));
  std::vector<std::uint32_t> top;
  // Depth 0 marks top-level entries, and their ids must appear in this order.
  for (const auto &entry : panel.layout()) {
    if (entry.depth == 0) top.push_back(entry.id);
  }
  EXPECT_EQ(top, (std::vector<std::uint32_t>{0x806, 0x805, 0x80b, 0x80a, 0x802, 0x807}));
}

}  // namespace
