// The Light Group node and the global light group in renders of the
// headless host: a surface lit by three lights from above, shaded by the
// host's diffuse node through the groups, so the sample's brightness tells
// which lights each group let through.
#include <string>

#include <host/blocks/load_state.h>
#include <host/blocks/save_state.h>
#include <host/panels/classic_service.h>
#include <host/shading/render_sequence.h>
#include <host/shading/shading_nodes.h>
#include <host/shading/surface_graph.h>

#include "common/module_fixture.h"
#include "service/shading_service.h"

namespace {

using host::nodes::GraphBuilder;
using host::nodes::ModuleNode;
using host::nodes::NodeEditor;
using host::nodes::TypedValue;
using host::panels::Value;
using host::panels::XPanel;

constexpr std::uint32_t kFilterBy = 0x9000, kPassThrough = 0x9001, kFilter = 0x9003, kPick = 0x9005;
constexpr int kNone = 0, kList = 1, kName = 2, kComment = 3;

// Lights of 0.1, 0.2 and 0.4 straight down: every set of them gives another
// brightness on a white floor.
class LightGroupTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    one_ = addLight("Key", 0.1, {"group=front"});
    two_ = addLight("Fill", 0.2, {"rim", "group=front"});
    four_ = addLight("Rim", 0.4, {});
    host::scene::ObjectFile &file = scene().addObjectFile("Floor.lwo");
    scene().addObject("Floor", "Floor.lwo");
    floor_ = &scene().addSurface(file, "Floor");
    floor_->channels.color = {1.0, 1.0, 1.0};
    floor_->channels.specular = 0.0;
  }

  static host::scene::Scene &scene() { return host::SceneServices::instance().scene(); }
  static LWItemID addLight(const char *name, double intensity, std::vector<std::string> lines) {
    host::scene::Item &light = scene().addItem(host::scene::ItemType::Light, name);
    light.light.type = host::scene::LightType::Distant;
    light.light.intensity = intensity;
    light.transform.rotation = {0.0, 90.0, 0.0};
    light.comments = std::move(lines);
    return light.id;
  }

  // The floor's own graph: the host's diffuse node under `group`, whose
  // colour is the surface's diffuse shading.
  NodeEditor &surfaceGraph() {
    floor_->nodes.enabled = true;
    EXPECT_EQ(host::shading::createSurfaceEditor(*floor_), "");
    return *nodes().findEditor(floor_->nodes.editor);
  }
  ModuleNode &groupedDiffuse(NodeEditor &graph, const char *server = "veskLightGroup") {
    GraphBuilder(graph)
        .add(host::shading::diffuseShading(), "Diffuse")
        .add(server, "Group")
        .connect("Diffuse", "Colour", "Group", "Colour")
        .connect("Group", "Colour", "Surface", "Diffuse Shading");
    return static_cast<ModuleNode &>(*graph.node("Group"));
  }

  // One sample of the floor, rendered as the host renders a frame.
  double brightness() {
    host::shading::RenderSequence render(scene(), host::shading::RecordLayout::V96);
    render.beginRender();
    render.beginFrame(1, 0.0);
    host::shading::Sample sample;
    sample.surface = floor_;
    sample.raySource = {0.0, 2.0, 0.0};
    sample.rayLength = 2.0;
    const double value = render.shade(sample)[0];
    render.endFrame();
    render.endRender();
    return value;
  }

  LWItemID one_ = 0, two_ = 0, four_ = 0;
  host::scene::Surface *floor_ = nullptr;
};

struct GroupCase {
  int filterBy;
  const char *filter;
  int passThrough;
  double brightness;
};

TEST_F(LightGroupTest, TheNodeLetsThroughOnlyItsGroupsLights) {
  XPanel &panel = panelOf(groupedDiffuse(surfaceGraph()));
  const GroupCase cases[] = {
      {kNone, nullptr, 0, 0.7},           // no filter: every light
      {kName, "key|fill", 0, 0.3},        //
      {kName, "key|fill", 1, 0.7},        // passing through
      {kName, "", 0, 0.0},                // an empty pattern admits nothing
      {kComment, "group=front", 0, 0.3},  // Fill's second line matches
      {kComment, "rim", 0, 0.2},
  };
  for (const GroupCase &c : cases) {
    SCOPED_TRACE(std::to_string(c.filterBy) + " " + (c.filter ? c.filter : "") + " " +
                 std::to_string(c.passThrough));
    panel.setValue(kPassThrough, 0);
    panel.setValue(kFilterBy, c.filterBy);
    if (c.filter) panel.setValue(kFilter, std::string(c.filter));
    panel.setValue(kPassThrough, c.passThrough);
    EXPECT_NEAR(brightness(), c.brightness, 1e-12);
  }
}

TEST_F(LightGroupTest, NestedGroupsAdmitOnlyWhatEveryGroupAdmits) {
  NodeEditor &graph = surfaceGraph();
  // Inner (Fill, Rim) inside outer (Key, Fill), and a second diffuse node
  // that only the outer group restricts; a mixer averages both.
  GraphBuilder(graph)
      .add(host::shading::diffuseShading(), "Inner diffuse")
      .add(host::shading::diffuseShading(), "Outer diffuse")
      .add("veskLightGroup", "Inner")
      .add("veskLightGroup", "Outer")
      .add(host::nodes::mixer(TypedValue::colour(0, 0, 0), TypedValue::colour(0, 0, 0), 0.5), "Mix")
      .connect("Inner diffuse", "Colour", "Inner", "Colour")
      .connect("Inner", "Colour", "Mix", "A")
      .connect("Outer diffuse", "Colour", "Mix", "B")
      .connect("Mix", "Out", "Outer", "Colour")
      .connect("Outer", "Colour", "Surface", "Diffuse Shading");
  XPanel &inner = panelOf(static_cast<ModuleNode &>(*graph.node("Inner")));
  XPanel &outer = panelOf(static_cast<ModuleNode &>(*graph.node("Outer")));
  inner.setValue(kFilterBy, kName);
  inner.setValue(kFilter, std::string("Fill|Rim"));
  outer.setValue(kFilterBy, kName);
  outer.setValue(kFilter, std::string("Key|Fill"));
  // Inside both only Fill (0.2); between them Key and Fill (0.3).
  EXPECT_NEAR(brightness(), 0.5 * 0.2 + 0.5 * 0.3, 1e-12);
}

// A group works out the lights every group around it admits as it begins,
// listing up to some dozens of them; with more it asks each group per
// query. Both ways must agree, whichever group holds many lights.
TEST_F(LightGroupTest, NestedGroupsAgreeWithManyLights) {
  for (int i = 0; i < 40; ++i) addLight(("Extra " + std::to_string(i)).c_str(), 0.01, {});
  NodeEditor &graph = surfaceGraph();
  GraphBuilder(graph)
      .add(host::shading::diffuseShading(), "Diffuse")
      .add("veskLightGroup", "Inner")
      .add("veskLightGroup", "Outer")
      .connect("Diffuse", "Colour", "Inner", "Colour")
      .connect("Inner", "Colour", "Outer", "Colour")
      .connect("Outer", "Colour", "Surface", "Diffuse Shading");
  XPanel &inner = panelOf(static_cast<ModuleNode &>(*graph.node("Inner")));
  XPanel &outer = panelOf(static_cast<ModuleNode &>(*graph.node("Outer")));
  inner.setValue(kFilterBy, kName);
  outer.setValue(kFilterBy, kName);
  struct Case {
    const char *inner, *outer;
    double brightness;
  };
  const Case cases[] = {
      // "Extra 1*": Extra 10 to 19, ten lights of 0.01.
      {"Fill|Rim|Extra 1*", "*", 0.6 + 0.1},  // the outer group admits 43 lights
      {"*", "Key|Fill|Extra 1*", 0.3 + 0.1},  // the inner one does
      {"Extra*", "*", 0.4},                   // both do
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.inner) + " inside " + c.outer);
    inner.setValue(kFilter, std::string(c.inner));
    outer.setValue(kFilter, std::string(c.outer));
    EXPECT_NEAR(brightness(), c.brightness, 1e-12);
  }
}

TEST_F(LightGroupTest, TheNodeSavesOnlyItsChosenFilterAndCopiesAllThree) {
  NodeEditor &graph = surfaceGraph();
  ModuleNode &group = groupedDiffuse(graph);
  XPanel &panel = panelOf(group);
  host::blocks::SaveState none(host::blocks::Encoding::Text);
  ASSERT_EQ(group.save(*none.record()), "");
  std::string text;
  ASSERT_TRUE(none.finish(text));
  EXPECT_EQ(text, "PassThrough u8:0\nFilterType 0\n");

  panel.setValue(kFilterBy, kComment);
  panel.setValue(kFilter, std::string("group=*"));
  panel.setValue(kFilterBy, kName);
  panel.setValue(kFilter, std::string("Rim"));
  host::blocks::SaveState named(host::blocks::Encoding::Text);
  ASSERT_EQ(group.save(*named.record()), "");
  ASSERT_TRUE(named.finish(text));
  EXPECT_EQ(text, "PassThrough u8:0\nFilterType 2\nFilter {\n  FilterString \"Rim\"\n}\n");

  auto &loaded = graph.addModuleNode("veskLightGroup", "Loaded");
  host::blocks::LoadState load(text, "light group");
  ASSERT_EQ(loaded.load(*load.record()), "");
  EXPECT_EQ(panelOf(loaded).value(kFilterBy), Value(kName));
  EXPECT_EQ(panelOf(loaded).value(kFilter), Value(std::string("Rim")));

  auto &copy = graph.addModuleNode("veskLightGroup", "Copy");
  ASSERT_EQ(copy.copyFrom(group), "");
  XPanel &copyPanel = panelOf(copy);
  copyPanel.setValue(kFilter, std::string("Key"));
  EXPECT_EQ(panel.value(kFilter), Value(std::string("Rim")));  // the source is untouched
  copyPanel.setValue(kFilterBy, kComment);
  EXPECT_EQ(copyPanel.value(kFilter), Value(std::string("group=*")));
}

// A pattern is refused at entry when a scene could not keep it whole.
TEST_F(LightGroupTest, APatternLongerThanAScenesKeepsIsRefused) {
  XPanel &panel = panelOf(groupedDiffuse(surfaceGraph()));
  const std::string longest(1022, 'k');
  for (const int kind : {kName, kComment}) {
    SCOPED_TRACE(kind);
    host().messages().clear();
    panel.setValue(kFilterBy, kind);
    panel.setValue(kFilter, longest);
    panel.setValue(kFilter, longest + "k");
    EXPECT_EQ(panel.value(kFilter), Value(longest));
    EXPECT_EQ(host().messages().records(host::MessageKind::Error).size(), 1u);
  }
}

// "Pick..." opens the dialog of the chosen kind, and the group follows what
// the user picked there.
TEST_F(LightGroupTest, PickingLightsChangesTheGroup) {
  using host::panels::ControlRef;
  using host::panels::ControlType;
  using host::panels::UserScript;
  auto &classic = host::panels::ClassicPanelService::instance();
  XPanel &panel = panelOf(groupedDiffuse(surfaceGraph()));

  panel.setValue(kFilterBy, kName);
  panel.setValue(kFilter, std::string("Key"));
  // The names: "(none)", Key, Fill, Rim; Fill is appended.
  classic.scriptNextOpen(
      UserScript().click(ControlRef::nth(ControlType::ListBox, 0), 2).press("Append"));
  panel.click(kPick);
  EXPECT_EQ(classic.panels().back()->title(), "Pick Light Name:Key");
  EXPECT_EQ(panel.value(kFilter), Value(std::string("Key|Fill")));
  EXPECT_NEAR(brightness(), 0.3, 1e-12);

  panel.setValue(kFilterBy, kList);
  // Sorted: Fill, Key, Rim; Key and Rim are selected.
  const ControlRef unselected = ControlRef::labelled("Unselected");
  classic.scriptNextOpen(
      UserScript().click(unselected, 1).ctrlClick(unselected, 2).press("Select").press("Ok"));
  panel.click(kPick);
  EXPECT_EQ(classic.panels().back()->title(), "Select Lights");
  EXPECT_NEAR(brightness(), 0.5, 1e-12);
  classic.scriptNextOpen(UserScript().press("Deselect All").press("Cancel"));
  panel.click(kPick);
  EXPECT_NEAR(brightness(), 0.5, 1e-12);  // cancelled: unchanged
  classic.scriptNextOpen(UserScript().press("Deselect All").press("Ok"));
  panel.click(kPick);
  EXPECT_NEAR(brightness(), 0.0, 1e-12);  // confirmed with nothing selected
}

TEST_F(LightGroupTest, AListGroupReportsAndFollowsItsLights) {
  ModuleNode &group = groupedDiffuse(surfaceGraph());
  host::blocks::LoadState load("FilterType 1\nFilter {\n  Items {\n    ItemID " +
                                   std::to_string(four_) + "\n  }\n  Items {\n    ItemID " +
                                   std::to_string(one_) + "\n  }\n}\n",
                               "light group");
  ASSERT_EQ(group.load(*load.record()), "");
  EXPECT_NEAR(brightness(), 0.5, 1e-12);
  const LWItemID *used = group.useItems();
  ASSERT_NE(used, nullptr);
  EXPECT_EQ(used[0], one_);
  EXPECT_EQ(used[1], four_);
  EXPECT_EQ(used[2], LWITEM_NULL);
  const LWItemID pairs[] = {four_, two_, 0, 0};
  group.changeIds(pairs);
  EXPECT_NEAR(brightness(), 0.3, 1e-12);

  // The list set aside hears of renumbering too, and names the right
  // lights when it is chosen again.
  XPanel &panel = panelOf(group);
  panel.setValue(kFilterBy, kName);
  const LWItemID later[] = {one_, four_, 0, 0};
  group.changeIds(later);
  panel.setValue(kFilterBy, kList);
  EXPECT_NEAR(brightness(), 0.6, 1e-12);
}

// A lamp model often shares its light's name; the list must still name the
// light after a save and load, and older scenes that stored the reference
// with the object type must find the light too.
TEST_F(LightGroupTest, AListGroupKeepsItsLightWhenAnObjectHasTheSameName) {
  scene().addNull("Rim");
  ModuleNode &group = groupedDiffuse(surfaceGraph());
  const std::string older =
      "FilterType 1\nFilter {\n  Items {\n    Item \"Rim\"\n    ItemID 77\n"
      "    ItemType 0\n  }\n}\n";
  host::blocks::LoadState first(older, "light group");
  ASSERT_EQ(group.load(*first.record()), "");
  EXPECT_NEAR(brightness(), 0.4, 1e-12);
  for (const host::blocks::Encoding encoding :
       {host::blocks::Encoding::Text, host::blocks::Encoding::Binary}) {
    SCOPED_TRACE(encoding == host::blocks::Encoding::Text ? "text" : "binary");
    host::blocks::SaveState save(encoding);
    ASSERT_EQ(group.save(*save.record()), "");
    std::string bytes;
    ASSERT_TRUE(save.finish(bytes));
    host::blocks::LoadState load(bytes, "light group");
    ASSERT_EQ(group.load(*load.record()), "");
    EXPECT_NEAR(brightness(), 0.4, 1e-12);
  }
}

// The scene's light group through the master and the shader on the floor.
class GlobalLightGroupTest : public LightGroupTest {
 protected:
  void SetUp() override {
    LightGroupTest::SetUp();
    host::scene::ServerSlot master;
    master.className = "MasterHandler";
    master.name = "veskTessaline";
    scene().masters() = {master};
    host::scene::ServerSlot shader = master;
    shader.className = "ShaderHandler";
    floor_->shaders = {shader};
  }
  static veskNodalShadingFuncs &service() {
    return *static_cast<veskNodalShadingFuncs *>(
        host::globalLookup("veskTessalineServices", LWGLOBAL_TRANSIENT));
  }
  // "Edit Global Light Group" as a user fills it in.
  static void editGroup(int filterBy, const std::string &filter) {
    host::panels::FormAnswer answer;
    answer.values = {{kFilterBy, filterBy}, {kFilter, filter}};
    host::panels::XPanelService::instance().answerNextForm(answer);
    service().editLightGroup();
  }
  static NodeEditor &globalGraph() {
    return *nodes().editorTitled("tessaline: Global Surface Override");
  }
  // The global graph lights the floor through the host's diffuse node: the
  // group restricts what the graph's nodes see. (The host's own lighting
  // after the shader asks the host, not the graph.)
  void diffuseInTheGlobalGraph() {
    host::shading::RenderSequence warmUp(scene(), host::shading::RecordLayout::V96);
    warmUp.beginRender();  // makes the instances, and with them the graph
    GraphBuilder(globalGraph())
        .add(host::shading::diffuseShading(), "Diffuse")
        .connect("Diffuse", "Colour", "Surface", "Diffuse Shading");
    warmUp.endRender();
  }
};

TEST_F(GlobalLightGroupTest, TheShaderAppliesTheGroupWhenTheMasterSaysSo) {
  diffuseInTheGlobalGraph();
  editGroup(kName, "Rim|Key");
  EXPECT_NEAR(brightness(), 0.7, 1e-12);  // not in use yet
  service().setUseLightGroup(1);
  EXPECT_NEAR(brightness(), 0.5, 1e-12);
  editGroup(kName, "nothing by this name");
  EXPECT_NEAR(brightness(), 0.0, 1e-12);
  editGroup(kNone, "");
  EXPECT_NEAR(brightness(), 0.7, 1e-12);  // no filter: every light

  // A Global Light Group node inside the graph restricts to the same set
  // once more: the light does not change.
  editGroup(kComment, "group=front");
  NodeEditor &graph = globalGraph();
  graph.disconnect("Surface", "Diffuse Shading");
  GraphBuilder(graph)
      .add("veskGlobalLightGroup", "Group")
      .connect("Diffuse", "Colour", "Group", "Colour")
      .connect("Group", "Colour", "Surface", "Diffuse Shading");
  EXPECT_NEAR(brightness(), 0.3, 1e-12);
  service().setUseLightGroup(0);
  EXPECT_NEAR(brightness(), 0.3, 1e-12);  // the node applies it on its own
  panelOf(static_cast<ModuleNode &>(*graph.node("Group"))).setValue(kPassThrough, 1);
  EXPECT_NEAR(brightness(), 0.7, 1e-12);
}

// The override's shader refreshes the scene's group before each frame; with
// no surface carrying it, the node refreshes the group itself.
TEST_F(GlobalLightGroupTest, ANodeInASurfaceGraphAppliesTheGroupWithoutTheShader) {
  floor_->shaders.clear();
  groupedDiffuse(surfaceGraph(), "veskGlobalLightGroup");
  editGroup(kName, "Rim|Key");
  EXPECT_NEAR(brightness(), 0.5, 1e-12);
}

TEST_F(GlobalLightGroupTest, TheGroupIsSavedWithItsUseFlag) {
  diffuseInTheGlobalGraph();
  editGroup(kName, "Key");
  service().setUseLightGroup(1);
  host::blocks::SaveState save(host::blocks::Encoding::Text);
  ASSERT_EQ(service().saveLightGroup(save.record()), nullptr);
  std::string text;
  ASSERT_TRUE(save.finish(text));
  EXPECT_EQ(text, "FilterType 2\nFilter {\n  FilterString \"Key\"\n}\nUseByQX u8:1\n");

  editGroup(kNone, "");
  service().setUseLightGroup(0);
  host::blocks::LoadState load(text, "light group");
  ASSERT_EQ(service().loadLightGroup(load.record()), nullptr);
  EXPECT_EQ(service().getUseLightGroup(), 1);
  EXPECT_NEAR(brightness(), 0.1, 1e-12);
}

TEST_F(GlobalLightGroupTest, AListKeepsItsLightWhenAnObjectHasTheSameName) {
  scene().addNull("Rim");
  diffuseInTheGlobalGraph();
  service().setUseLightGroup(1);
  const std::string older =
      "FilterType 1\nFilter {\n  Items {\n    Item \"Rim\"\n    ItemID 77\n"
      "    ItemType 0\n  }\n}\nUseByQX u8:1\n";
  host::blocks::LoadState first(older, "light group");
  ASSERT_EQ(service().loadLightGroup(first.record()), nullptr);
  EXPECT_NEAR(brightness(), 0.4, 1e-12);
  for (const host::blocks::Encoding encoding :
       {host::blocks::Encoding::Text, host::blocks::Encoding::Binary}) {
    SCOPED_TRACE(encoding == host::blocks::Encoding::Text ? "text" : "binary");
    host::blocks::SaveState save(encoding);
    ASSERT_EQ(service().saveLightGroup(save.record()), nullptr);
    std::string bytes;
    ASSERT_TRUE(save.finish(bytes));
    editGroup(kNone, "");
    host::blocks::LoadState load(bytes, "light group");
    ASSERT_EQ(service().loadLightGroup(load.record()), nullptr);
    EXPECT_NEAR(brightness(), 0.4, 1e-12);
  }
}

// The read-only lines of the light group panels: the lights the settings
// admit in the scene as it is when the panel is read, and the pattern check.
constexpr std::uint32_t kSelects = 0x900A, kPatternCheck = 0x900B;

std::string line(const XPanel &panel, std::uint32_t id) {
  const auto value = panel.value(id);
  return value ? std::get<std::string>(*value) : "(no value)";
}

TEST_F(LightGroupTest, ThePanelNamesTheLightsTheSettingsAdmit) {
  NodeEditor &graph = surfaceGraph();
  XPanel &panel = panelOf(groupedDiffuse(graph));
  const struct {
    int filterBy;
    const char *filter;
    const char *selects, *check;
  } cases[] = {
      {kName, "Key|Rim", "2 of 3 lights: Key, Rim", ""},
      {kName, "Key||Rim", "2 of 3 lights: Key, Rim",
       "an empty alternative at 5 (\"||\" or a \"|\" at an end) matches nothing"},
      {kComment, "group=*", "2 of 3 lights: Key, Fill", ""},
      {kComment, "[z-a]*", "0 of 3 lights", "the range \"z-a\" at 2 runs backwards"},
      {kList, "", "0 of 3 lights", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.filter);
    panel.setValue(kFilterBy, c.filterBy);
    if (c.filterBy != kList) panel.setValue(kFilter, std::string(c.filter));
    EXPECT_EQ(line(panel, kSelects), c.selects);
    EXPECT_EQ(line(panel, kPatternCheck), c.check);
  }
  // A light added later counts at once, without a frame.
  panel.setValue(kFilterBy, kName);
  panel.setValue(kFilter, std::string("B*"));
  addLight("Bounce", 0.1, {});
  EXPECT_EQ(line(panel, kSelects), "1 of 4 lights: Bounce");
}

TEST_F(GlobalLightGroupTest, BothPanelsNameTheScenesGroupsLights) {
  diffuseInTheGlobalGraph();
  editGroup(kName, "Rim|Key");
  XPanel *edit = nullptr;
  for (XPanel *panel : host::panels::XPanelService::instance().livePanels()) {
    if (panel->control(kSelects) && !panel->control(kPassThrough)) edit = panel;
  }
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(line(*edit, kSelects), "2 of 3 lights: Key, Rim");

  // The node's line: the group as prepared for the last frame.
  GraphBuilder(globalGraph()).add("veskGlobalLightGroup", "Group");
  XPanel &node = panelOf(static_cast<ModuleNode &>(*globalGraph().node("Group")));
  brightness();
  EXPECT_EQ(line(node, kSelects), "2 of 3 lights: Key, Rim");
  node.setValue(kPassThrough, 1);
  EXPECT_EQ(line(node, kSelects), "every light (Pass Through)");
}

}  // namespace
