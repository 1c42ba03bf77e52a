// A live session played on loaded scenes as the application plays it: copies
// of every kind of node stay independent of their originals, and the items a
// node or the master refers to follow deletions and renumbering.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/blocks/save_state.h>
#include <host/blocks/tree.h>
#include <host/editing/live_session.h>
#include <host/loaded_modules.h>
#include <host/scene/scene_file.h>
#include <host/shading/global_graph.h>
#include <host/shading/master_instance.h>
#include <host/shading/record_layout.h>
#include <host/shading/scene_instances.h>

#include "common/module_fixture.h"

namespace host::editing {
namespace {

std::string fixture(const std::string &name) {
  if (name[0] == '/') return name;
  return std::string(TESSALINE_SOURCE_DIR) + "/" + name;
}

// The base scene with a node of every node server of the module added at
// build time (cmake/every-node-scene.cmake).
const char *const kEveryNodeScene = TESSALINE_EVERY_NODE_SCENE;

class LiveSessionTest : public ModuleTest {
 protected:
  void load(const std::string &path) {
    scene::Scene &scene = SceneServices::instance().loadScene(fixture(path));
    const auto problems =
        shading::SceneInstances::instance().instantiate(scene, shading::RecordLayout::V96);
    ASSERT_TRUE(problems.empty()) << problems.front();
  }

  LiveSession &session() {
    if (!session_) {
      session_ = std::make_unique<LiveSession>(
          LiveSession::Settings{8, 8, 1}, out_,
          [](panels::XPanel *, const std::string &verb, const std::string &) {
            throw std::invalid_argument("no " + verb);
          });
    }
    return *session_;
  }
  // Plays "VERB REST".
  void play(const std::string &line) {
    const auto space = line.find(' ');
    session().perform(line.substr(0, space),
                      space == std::string::npos ? "" : line.substr(space + 1));
  }

  static nodes::NodeEditor &global() {
    nodes::NodeEditor *graph = shading::globalGraph(SceneServices::instance().scene());
    if (!graph) throw std::logic_error("no global graph");
    return *graph;
  }
  static nodes::NodeEditor &rubberGraph() {
    scene::Scene &scene = SceneServices::instance().scene();
    scene::Surface *surface = scene.objectFile("Objects/Ball.lwo")->findSurface("Rubber");
    return *nodes::NodeSystem::instance().findEditor(
        shading::SceneInstances::instance().surfaceEditor(*surface));
  }

  // What a node saves, as text; "" for a native node.
  static std::string saved(const nodes::NodeEditor &editor, const std::string &name) {
    const nodes::Node *node = editor.node(name);
    if (!node) throw std::logic_error("no node " + name + " in " + editor.describe());
    if (node->kind() != nodes::Node::Kind::Module) return {};
    blocks::SaveState state(blocks::Encoding::Text);
    const std::string error = static_cast<const nodes::ModuleNode &>(*node).save(*state.record());
    if (!error.empty()) throw std::runtime_error(error);
    std::string text;
    if (!state.finish(text)) throw std::runtime_error(name + ": the save state failed");
    return text;
  }

  // Changes every value of the node's panel a user could change, as a user
  // would: the next choice, a switch flipped, another number or text.
  void editEveryValue(const std::string &node) {
    play("panel global \"" + node + "\"");
    panels::XPanel &panel = *session().panel();
    for (const panels::XControl &control : panel.controls()) {
      if (!control.hasValue || control.kind == "sInfo" || !panel.isEnabled(control.id)) continue;
      const std::optional<panels::Value> value = panel.value(control.id);
      if (!value) continue;
      try {
        if (const int *number = std::get_if<int>(&*value)) {
          const auto choices = panel.choices(control.id);
          panel.setValue(control.id, choices.size() > 1 ? (*number + 1) % int(choices.size())
                                                        : (*number == 0 ? 1 : 0));
        } else if (const double *real = std::get_if<double>(&*value)) {
          panel.setValue(control.id, *real + 0.25);
        } else if (std::get_if<std::string>(&*value)) {
          panel.setValue(control.id, std::string("edited*"));
        } else if (std::get_if<panels::Color>(&*value)) {
          panel.setValue(control.id, panels::Color{0.1, 0.2, 0.3});
        }
      } catch (const std::exception &) {
        // A value the control refuses now (another setting rules it out).
      }
    }
    play("close");
  }

  std::ostringstream out_;
  std::unique_ptr<LiveSession> session_;
};

// Every module node of the scene, duplicated in its graph and pasted into a
// surface's own graph: the copies save what the original saved, and keep it
// when the original is edited, renamed and deleted, and through a save and
// reload of the scene; what was copied pastes the same after the original
// is gone.
TEST_F(LiveSessionTest, CopiesOfEveryNodeKindStayIndependentOfTheOriginal) {
  load(kEveryNodeScene);
  std::vector<std::string> originals;
  std::set<std::string> servers;
  for (const nodes::Node *node : global().nodes()) {
    if (node->kind() != nodes::Node::Kind::Module) continue;
    originals.push_back(node->name());
    servers.insert(node->typeName());
  }
  // Every node server of the module is in the scene, so every kind is tried.
  for (const std::string &server : LoadedModules::instance().serverNames(LWNODE_HCLASS)) {
    EXPECT_TRUE(servers.count(server)) << server << " is missing from every-node.scene";
  }
  std::vector<std::string> copiesSaved;
  for (const std::string &name : originals) {
    SCOPED_TRACE(name);
    const std::string before = saved(global(), name);
    play("node duplicate global \"" + name + "\" \"" + name + " dup\"");
    play("node copy global \"" + name + "\"");
    play("node paste surface Objects/Ball.lwo Rubber \"" + name + " pasted\"");
    EXPECT_EQ(saved(global(), name + " dup"), before);
    EXPECT_EQ(saved(rubberGraph(), name + " pasted"), before);
    editEveryValue(name);
    play("node rename global \"" + name + "\" \"" + name + " renamed\"");
    play("node delete global \"" + name + " renamed\"");
    EXPECT_EQ(saved(global(), name + " dup"), before);
    EXPECT_EQ(saved(rubberGraph(), name + " pasted"), before);
    // The clipboard holds its own copy: pasted after the original is gone.
    play("node paste global \"" + name + " pasted later\"");
    EXPECT_EQ(saved(global(), name + " pasted later"), before);
    copiesSaved.push_back(before);
  }
  play("save " + testing::TempDir() + "copies.scene");
  play("reload");
  for (std::size_t i = 0; i < originals.size(); ++i) {
    SCOPED_TRACE(originals[i]);
    EXPECT_EQ(global().node(originals[i]), nullptr);
    EXPECT_EQ(saved(global(), originals[i] + " dup"), copiesSaved[i]);
    EXPECT_EQ(saved(rubberGraph(), originals[i] + " pasted"), copiesSaved[i]);
  }
}

// Editing the original does change it: the test above would prove nothing
// for a node whose panel edits were all refused.
TEST_F(LiveSessionTest, PanelEditsReachTheOriginalsThatKeepSettings) {
  load(kEveryNodeScene);
  for (const char *name : {"IsRubber", "Either", "KeyOnly", "Gloss", "Tint"}) {
    const std::string before = saved(global(), name);
    editEveryValue(name);
    EXPECT_NE(saved(global(), name), before) << name;
  }
}

// What the master saves of its global light group, as text.
std::string masterSaved() {
  scene::Scene &scene = SceneServices::instance().scene();
  for (scene::ServerSlot &slot : scene.masters()) {
    shading::MasterInstance *master = shading::SceneInstances::instance().master(slot);
    if (!master) continue;
    std::vector<blocks::Block> data;
    const std::string error = master->save(data);
    if (!error.empty()) throw std::runtime_error(error);
    const std::string text = blocks::toText(data);
    return text.substr(std::min(text.find("LightGroup {"), text.size()));
  }
  throw std::logic_error("no live master");
}

struct ReferenceCase {
  const char *name;
  std::vector<std::string> lines;  // played in order
  const char *holder;              // a node of the global graph, or "master"
  // Item references the holder saves afterwards: name and type; the id is
  // the item's id then ("(none)": 0, a deleted item).
  std::vector<std::pair<std::string, int>> references;
};

class ItemReferences : public LiveSessionTest,
                       public ::testing::WithParamInterface<ReferenceCase> {};

// The items each kind of holder refers to follow the application's edits:
// a deletion renumbers the later items of its type (change-id), a renamed
// item keeps its id, a deleted one becomes "(none)" with id 0.
TEST_P(ItemReferences, FollowTheEdits) {
  const ReferenceCase &param = GetParam();
  load("tests/fixtures/scenes/item-references.scene");
  for (const std::string &line : param.lines) play(line);
  const std::string text =
      std::string(param.holder) == "master" ? masterSaved() : saved(global(), param.holder);
  scene::Scene &scene = SceneServices::instance().scene();
  for (const auto &[name, type] : param.references) {
    LWItemID id = LWITEM_NULL;
    for (const auto &item : scene.items()) {
      if (item->name == name && name != "(none)") id = item->id;
    }
    if (name != "(none)") {
      ASSERT_NE(id, LWITEM_NULL) << name;
    }
    EXPECT_NE(text.find("Item \"" + name + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("ItemID " + std::to_string(id)), std::string::npos)
        << name << " should be saved with id " << id << ":\n"
        << text;
  }
  std::size_t saved = 0;
  for (std::size_t at = text.find("Item \""); at != std::string::npos;
       at = text.find("Item \"", at + 1)) {
    ++saved;
  }
  EXPECT_EQ(saved, param.references.size()) << text;
}

INSTANTIATE_TEST_SUITE_P(
    LiveSession, ItemReferences,
    ::testing::Values(
        ReferenceCase{"ItemListKeepsItsItemsWhenAnEarlierOneGoes",
                      {"delete Jar_B"},
                      "Picked",
                      {{"Jar_A", 0}, {"Jar_C", 0}}},
        ReferenceCase{"ItemListShowsADeletedItemAsNone",
                      {"delete Jar_A"},
                      "Picked",
                      {{"(none)", 0}, {"Jar_C", 0}}},
        ReferenceCase{"ItemListFollowsARename",
                      {"rename Jar_C \"Jar C\"", "delete Jar_B"},
                      "Picked",
                      {{"Jar_A", 0}, {"Jar C", 0}}},
        ReferenceCase{"ItemListIgnoresItemsOfAnotherType",
                      {"delete Key", "add light Spot", "delete Spot"},
                      "Picked",
                      {{"Jar_A", 0}, {"Jar_C", 0}}},
        ReferenceCase{"LightListFollowsTheLightsRenumbered",
                      {"delete Key"},
                      "Lit",
                      {{"(none)", 1}, {"Rim", 1}}},
        ReferenceCase{"LightListKeepsItsLightsWhenAnObjectGoes",
                      {"delete Jar_A", "delete Fill"},
                      "Lit",
                      {{"Key", 1}, {"Rim", 1}}},
        ReferenceCase{
            "GlobalLightGroupFollowsTheLightsRenumbered", {"delete Key"}, "master", {{"Fill", 1}}},
        ReferenceCase{
            "GlobalLightGroupShowsADeletedLightAsNone", {"delete Fill"}, "master", {{"(none)", 1}}},
        ReferenceCase{"ADeletedItemIsNotGivenToAnItemNamedNone",
                      {"delete Jar_A", "add null \"(none)\"", "save none.scene", "reload"},
                      "Picked",
                      {{"(none)", 0}, {"Jar_C", 0}}},
        ReferenceCase{"ReferencesSurviveSaveAndReload",
                      {"delete Jar_B", "rename Rim Back", "save item-references-saved.scene",
                       "reload", "delete Jar_A"},
                      "Picked",
                      {{"(none)", 0}, {"Jar_C", 0}}}),
    [](const ::testing::TestParamInfo<ReferenceCase> &info) { return info.param.name; });

// An item moved under one that comes after it keeps its place in the
// scene's order through a save and reload, and so does the entry of an item
// list that names it: the module saves its lists in scene order.
TEST_F(LiveSessionTest, AReparentedItemKeepsItsPlaceThroughSaveAndReload) {
  load("tests/fixtures/scenes/item-references.scene");
  for (const char *line : {"add null Shelf", "reparent Jar_A under Shelf", "save reparented.scene"})
    play(line);
  const auto names = [] {
    std::vector<std::string> order;
    for (const auto &item : SceneServices::instance().scene().items()) order.push_back(item->name);
    return order;
  };
  const auto listed = [] {
    const std::string text = saved(global(), "Picked");
    std::vector<std::string> items;
    for (std::size_t at = text.find("Item \""); at != std::string::npos;
         at = text.find("Item \"", at + 1)) {
      items.push_back(text.substr(at + 6, text.find('"', at + 6) - at - 6));
    }
    return items;
  };
  const std::vector<std::string> order = names(), picked{"Jar_A", "Jar_C"};
  ASSERT_EQ(listed(), picked);
  play("reload");
  EXPECT_EQ(names(), order);
  EXPECT_EQ(listed(), picked);
  const scene::Scene &scene = SceneServices::instance().scene();
  for (const auto &item : scene.items()) {
    if (item->name == "Jar_A") {
      EXPECT_EQ(scene.item(item->parent)->name, "Shelf");
    }
  }
}

// The master takes the global graph with it: a panel open on one of the
// graph's nodes must not outlive the node, whose instance it calls.
TEST_F(LiveSessionTest, RemovingTheMasterTakesThePanelsOfItsGraphsNodes) {
  load(kEveryNodeScene);
  play("panel global IsRubber");
  const panels::XPanel *panel = session().panel();
  ASSERT_NE(panel, nullptr);
  play("master remove");
  EXPECT_EQ(session().panel(), nullptr);
  EXPECT_TRUE(panel->destroyed());
}

// The host reads a use-items array up to its first 0: an entry for a deleted
// item must not hide the items listed after it.
TEST_F(LiveSessionTest, UsedItemsLeaveADeletedItemOut) {
  load("tests/fixtures/scenes/item-references.scene");
  play("delete Jar_A");
  play("delete Key");
  const scene::Scene &scene = SceneServices::instance().scene();
  const auto idOf = [&](const std::string &name) {
    for (const auto &item : scene.items()) {
      if (item->name == name) return item->id;
    }
    return LWITEM_NULL;
  };
  const auto used = [&](const std::string &node) {
    std::vector<LWItemID> ids;
    const auto &module = static_cast<const nodes::ModuleNode &>(*global().node(node));
    for (const LWItemID *at = module.useItems(); at && *at; ++at) ids.push_back(*at);
    return ids;
  };
  EXPECT_EQ(used("Picked"), std::vector<LWItemID>{idOf("Jar_C")});
  EXPECT_EQ(used("Lit"), std::vector<LWItemID>{idOf("Rim")});
}

TEST_F(LiveSessionTest, PastingAfterALoadFindsTheClipboardEmpty) {
  load("tests/fixtures/scenes/item-references.scene");
  play("node copy global Lit");
  play("save clipboard.scene");
  play("reload");
  EXPECT_THROW(play("node paste global \"Lit copy\""), std::invalid_argument);
}

TEST_F(LiveSessionTest, PastingWithNothingCopiedIsRefused) {
  load(kEveryNodeScene);
  EXPECT_THROW(play("node paste global"), std::invalid_argument);
}

}  // namespace
}  // namespace host::editing
