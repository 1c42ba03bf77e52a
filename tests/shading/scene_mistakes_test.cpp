// Mistakes a user makes in a scene, each reported at its line before any
// rendering, naming what was expected, whether the module's own data or the
// host's node graphs hold it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/blocks/vocabulary.h>
#include <host/host.h>
#include <host/paths.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/record_layout.h>
#include <host/shading/scene_instances.h>

namespace host::shading {
namespace {

// Fixture that loads the default module once for the whole suite and clears the instances after
// each test.
class SceneMistakesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The host is reset before loading and again after unloading, so no module or state is carried
    // into other suites.
    Host::instance().reset();
    Host::instance().loadModule(defaultModulePath().string());
  }
  static void TearDownTestSuite() {
    Host::instance().unloadModules();
    Host::instance().reset();
  }
  // Clears the instances after every test so the next scene starts with none.
  void TearDown() override { SceneInstances::instance().clear(); }

  // What making the instances of `text` ("case.scene") reports.
  static std::vector<std::string> problemsOf(const std::string &text) {
    // Cleared before the scene is replaced, so the report concerns only the new scene.
    SceneInstances::instance().clear();
    scene::Scene &scene = SceneServices::instance().setScene(scene::readScene(text, "case.scene"));
    // The returned strings are the problems, each starting with file and line.
    return SceneInstances::instance().instantiate(scene, RecordLayout::V96);
  }
};

// The master's data, line 4 opening its graph: `graph` follows at line 5.
std::string withGraph(const std::string &graph) {
  return "SceneVersion 1\n"
         "Server \"MasterHandler\" \"veskTessaline\" {\n"
         "  Data {\n"
         "    Nodes {\n" +
         graph +
         "    }\n"
         "  }\n"
         "}\n";
}

std::string surfaceWith(const std::string &shader, const std::string &nodes = "") {
  return "SceneVersion 1\n"
         "ObjectFile \"F\" {\n"
         "  Plane\n"
         "  Surface \"Default\" {\n" +
         shader + nodes +
         "  }\n"
         "}\n";
}

TEST_F(SceneMistakesTest, EachMistakeIsReportedAtItsLine) {
  struct Case {
    const char *name;
    std::string scene;
    std::string place;               // "case.scene:N"
    std::vector<std::string> words;  // in the one message
  };
  // Each case must give exactly one message, starting with its place and containing every listed
  // fragment.
  const Case cases[] = {
      {"MisspeltBlockInAModuleNode",
       withGraph("Node \"F\" {\n Server \"veskFilter\"\n Data {\n FiltrType 1\n"
                 " FilterString \"wood*\"\n }\n }\n"),
       "case.scene:8",
       {"block FiltrType is not read by the veskFilter node \"F\"", "it reads LogicOperation",
        "did you mean FilterType?"}},
      {"MisspeltBlockInTheMaster",
       "SceneVersion 1\nServer \"MasterHandler\" \"veskTessaline\" {\n  Data {\n"
       "    Enabld u8:1\n  }\n}\n",
       "case.scene:4",
       {"block Enabld is not read by MasterHandler veskTessaline", "did you mean Enabled?"}},
      {"StringWhereTheModuleReadsAnInteger",
       withGraph("Node \"F\" {\n Server \"veskFilter\"\n Data {\n FilterType \"one\"\n }\n }\n"),
       "case.scene:8",
       {"FilterType holds a string", "reads a u32 value here"}},
      {"NoValueWhereTheModuleReadsOne",
       withGraph("Node \"F\" {\n Server \"veskFilter\"\n Data {\n FilterType\n }\n }\n"),
       "case.scene:8",
       {"FilterType holds no value", "reads a u32 value here"}},
      {"UnknownNodeServer",
       withGraph("Node \"F\" {\n Server \"veskFilterr\"\n }\n"),
       "case.scene:6",
       {"no loaded module offers the node \"veskFilterr\"", "did you mean veskFilter?"}},
      {"UnknownNativeType",
       withGraph("Node \"F\" {\n Native \"Mixr\"\n }\n"),
       "case.scene:6",
       {"no native node type \"Mixr\"", "did you mean Mixer?"}},
      {"LinkToAnInputTheNodeLacks",
       withGraph("Node \"F\" {\n Native \"Mixer\"\n }\nLink \"F\" \"Out\" \"Surface\" \"Colr\"\n"),
       "case.scene:8",
       {"Surface has no input \"Colr\"", "it has inputs \"Colour\", \"Diffuse\""}},
      {"LinkFromAnOutputTheNodeLacks",
       withGraph(
           "Node \"F\" {\n Native \"Mixer\"\n }\nLink \"F\" \"Result\" \"Surface\" \"Colour\"\n"),
       "case.scene:8",
       {"F has no output \"Result\"", "it has output \"Out\""}},
      {"SetWithTooFewValues",
       withGraph("Node \"F\" {\n Native \"Mixer\"\n Set \"B\" 0.2 0.4\n }\n"),
       "case.scene:7",
       {"Set F.B needs 3 numbers"}},
      // The type mismatch the reader met on the way is this mistake, not a
      // second one.
      {"SetWithAStringForNumbers",
       withGraph("Node \"C\" {\n Native \"ColourConstant\"\n Set \"Value\" \"red\"\n }\n"),
       "case.scene:7",
       {"Set C.Value needs 3 numbers"}},
      {"SetWithTooManyValues",
       withGraph("Node \"F\" {\n Native \"Mixer\"\n Set \"Blend\" 0.5 0.6\n }\n"),
       "case.scene:7",
       {"Set F.Blend needs 1 number, found more"}},
      {"UnknownMaster",
       "SceneVersion 1\nServer \"MasterHandler\" \"veskTesselane\"\n",
       "case.scene:2",
       {"no loaded module offers MasterHandler veskTesselane", "did you mean veskTessaline?"}},
      {"UnknownShader",
       surfaceWith("    Shader \"veskTesselane\"\n"),
       "case.scene:5",
       {"no loaded module offers ShaderHandler veskTesselane", "did you mean veskTessaline?"}},
      {"MistakeInASurfaceGraph",
       surfaceWith("",
                   "    Nodes {\n      Enabled 1\n      Data {\n        Node \"M\" {\n"
                   "          Native \"Mixer\"\n          Set \"Blnd\" 0.5\n"
                   "        }\n      }\n    }\n"),
       "case.scene:10",
       {"has no setting \"Blnd\""}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> problems = problemsOf(c.scene);
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    // rfind from position 0 returns 0 only when the message starts with the place followed by ":
    // ".
    EXPECT_EQ(problems[0].rfind(c.place + ": ", 0), 0u) << problems[0];
    for (const std::string &word : c.words) {
      // Each fragment is checked on its own, so a failure names the one that is missing.
      EXPECT_NE(problems[0].find(word), std::string::npos) << problems[0] << "\nlacks: " << word;
    }
  }
}

// Puts `later` right after the first block of `token` at any depth.
bool addBeside(std::vector<blocks::Item> &items, const std::string &token,
               const blocks::Block &later) {
  // Depth-first: each block's token is checked before its own items are searched, so the first
  // match in reading order wins.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].isBlock()) continue;
    if (items[i].block().token == token) {
      // Returns at once after the insert, so no loop keeps using positions the insert may have
      // moved; every caller also returns at once on true.
      items.insert(items.begin() + std::ptrdiff_t(i) + 1, blocks::Item(later));
      return true;
    }
    // Nested items are searched before the next item at this level.
    if (addBeside(items[i].block().items, token, later)) return true;
  }
  return false;
}

// The same search started from a slot's top-level blocks; a match there puts the new block beside
// it at that level.
bool addBeside(std::vector<blocks::Block> &data, const std::string &token,
               const blocks::Block &later) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i].token == token) {
      data.insert(data.begin() + std::ptrdiff_t(i) + 1, later);
      return true;
    }
    if (addBeside(data[i].items, token, later)) return true;
  }
  return false;
}

// `text` loaded and saved through the module, as the application saves a
// scene, with a block that a later version of the module might write put
// after the block `beside` of the slot `slotOf(scene)`; in binary.
template <typename SlotOf>
std::string binaryFromALaterModule(const std::string &text, SlotOf slotOf,
                                   const std::string &beside, blocks::Item value) {
  // Steps: read the text, make the instances, save so the module writes its data, add the later
  // block, write the scene in binary, clear.
  SceneInstances::instance().clear();
  scene::Scene &scene = SceneServices::instance().setScene(scene::readScene(text, "case.scene"));
  EXPECT_THAT(SceneInstances::instance().instantiate(scene, RecordLayout::V96),
              ::testing::IsEmpty());
  EXPECT_THAT(SceneInstances::instance().save(scene), ::testing::IsEmpty());
  // The added block has id LATR and token LaterSetting and holds the one value given.
  const blocks::Block later(blocks::makeId("LATR"), "LaterSetting", {std::move(value)});
  // ADD_FAILURE does not return, so the binary is still written and the case goes on to fail its
  // own checks.
  if (!addBeside(slotOf(scene).data, beside, later)) ADD_FAILURE() << "no block " << beside;
  const std::string binary = scene::writeScene(scene, blocks::Encoding::Binary);
  SceneInstances::instance().clear();
  return binary;
}

scene::ServerSlot &master(scene::Scene &scene) {
  // Assumes the scene has at least one master.
  return scene.masters().front();
}

// What making the instances of a binary scene reports: problems, then
// warnings.
std::pair<std::vector<std::string>, std::vector<std::string>> loadBinary(
    const std::string &binary) {
  scene::Scene &scene = SceneServices::instance().setScene(scene::readScene(binary, "case.lwsb"));
  std::vector<std::string> warnings;
  // Warnings come back through the out-parameter, problems as the return value.
  std::vector<std::string> problems =
      SceneInstances::instance().instantiate(scene, RecordLayout::V96, &warnings);
  return {std::move(problems), std::move(warnings)};
}

// The application passes over saved blocks it does not know in the files it
// and the module write (a later module may add blocks); a scene typed by
// hand keeps refusing them, where they are most often typos.
TEST_F(SceneMistakesTest, BinaryScenesSkipBlocksTheModuleDoesNotReadWithAWarningEach) {
  const std::string masterScene =
      "SceneVersion 1\nServer \"MasterHandler\" \"veskTessaline\" {\n  Data {\n"
      "    Enabled u8:1\n  }\n}\n";
  const std::string graphScene = withGraph(
      "Node \"F\" {\n Server \"veskFilter\"\n Data {\n FilterType 1\n FilterString \"a*\"\n }\n"
      " }\n");
  struct Case {
    const char *name;
    std::string binary;
    const char *words;
  };
  // One later block beside Enabled in the master's data, and one beside FilterType inside the
  // graph's veskFilter node.
  const Case cases[] = {
      {"InTheMaster", binaryFromALaterModule(masterScene, master, "Enabled", uint8_t(1)),
       "block LATR is not read by MasterHandler veskTessaline"},
      {"InANodeOfTheGlobalGraph",
       binaryFromALaterModule(graphScene, master, "FilterType", uint32_t(3)),
       "block LATR is not read by the veskFilter node \"F\""},
  };
  // In a binary scene the unknown block is named by its id LATR, not by its token.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto [problems, warnings] = loadBinary(c.binary);
    // The unknown block is skipped, so it gives no problem, only the one warning.
    EXPECT_THAT(problems, ::testing::IsEmpty());
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find(c.words), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("; skipped, as the application"), std::string::npos) << warnings[0];
    // Cleared between cases so each binary loads into fresh instances.
    SceneInstances::instance().clear();
  }
  // The same block typed into a text scene is refused.
  const std::vector<std::string> typed = problemsOf(
      "SceneVersion 1\nServer \"MasterHandler\" \"veskTessaline\" {\n  Data {\n"
      "    LaterSetting u8:1\n  }\n}\n");
  // In a text scene the same block is a problem, named by its token.
  ASSERT_EQ(typed.size(), 1u) << ::testing::PrintToString(typed);
  EXPECT_NE(typed[0].find("block LaterSetting is not read by"), std::string::npos) << typed[0];
}

// Only unknown blocks are passed over: a value the module cannot take is a
// fault of the data in either encoding.
TEST_F(SceneMistakesTest, BinaryScenesStillRefuseValuesOfTheWrongType) {
  const std::string text = withGraph(
      "Node \"F\" {\n Server \"veskFilter\"\n Data {\n FilterType 1\n FilterString \"a*\"\n }\n"
      " }\n");
  SceneInstances::instance().clear();
  scene::Scene &scene = SceneServices::instance().setScene(scene::readScene(text, "case.scene"));
  ASSERT_THAT(SceneInstances::instance().instantiate(scene, RecordLayout::V96),
              ::testing::IsEmpty());
  // Saved first, so the master's data holds the blocks the module wrote, ready to edit.
  ASSERT_THAT(SceneInstances::instance().save(scene), ::testing::IsEmpty());
  // The node's FilterType (the first in the master's data) now holds a
  // string where the node reads a number.
  bool replaced = false;
  // A std::function so the lambda can call itself; it swaps the items of the first FilterType
  // found for the string "one", and replaced stops any later change.
  std::function<void(std::vector<blocks::Item> &)> retype = [&](std::vector<blocks::Item> &items) {
    for (blocks::Item &item : items) {
      if (replaced || !item.isBlock()) continue;
      if (item.block().token == "FilterType") {
        item.block().items = {blocks::Item("one")};
        replaced = true;
      }
      retype(item.block().items);
    }
  };
  for (blocks::Block &block : master(scene).data) retype(block.items);
  // Fails the test if no FilterType block was found.
  ASSERT_TRUE(replaced);
  const std::string binary = scene::writeScene(scene, blocks::Encoding::Binary);
  SceneInstances::instance().clear();
  // Read back from binary, the wrong type is one problem and gives no warning.
  const auto [problems, warnings] = loadBinary(binary);
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("FilterType holds a string"), std::string::npos) << problems[0];
  EXPECT_THAT(warnings, ::testing::IsEmpty());
}

TEST_F(SceneMistakesTest, ACorrectSceneHasNoProblems) {
  EXPECT_TRUE(problemsOf(withGraph("Node \"F\" {\n Server \"veskFilter\"\n Data {\n"
                                   " FilterType 1\n FilterString \"wood*\"\n }\n }\n"))
                  .empty());
  SceneInstances::instance().clear();
  // The showcase example under the source directory must also load as a correct scene.
  auto scene = scene::loadScene(std::string(TESSALINE_SOURCE_DIR) + "/examples/showcase.scene");
  scene::Scene &loaded = SceneServices::instance().setScene(std::move(scene));
  EXPECT_TRUE(SceneInstances::instance().instantiate(loaded, RecordLayout::V96).empty());
}

TEST_F(SceneMistakesTest, ARepeatedMasterIsAWarningNamingBothLines) {
  const std::string text =
      "SceneVersion 1\n"
      "Server \"MasterHandler\" \"veskTessaline\"\n"
      "Server \"MasterHandler\" \"veskTessaline\"\n";
  auto scene = scene::readScene(text, "case.scene");
  // repeatedMasters works on the scene as read, without making any instances.
  const std::vector<std::string> warnings = repeatedMasters(*scene);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("case.scene:3: a second MasterHandler veskTessaline", 0), 0u)
      << warnings[0];
  EXPECT_NE(warnings[0].find("the first is at case.scene:2"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace host::shading
