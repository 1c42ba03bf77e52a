#include <string>
#include <vector>

#include "common/module_fixture.h"
#include "master.h"
#include "override/scene_editing.h"

namespace {

using host::MessageKind;

// The scene edit drives the host's surface commands; here every command the
// edit may issue is a stub, so the test reads the lines it sent.
class SceneEditing : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    for (const char *name : {"StatusMsg", "Surf_SetSurf", "Surf_RemShader", "Surf_AddShader"}) {
      host().commands().stub(name, [](std::string_view) { return 0; });
    }
  }
  host::scene::Scene &scene() { return host::SceneServices::instance().scene(); }

  // An object file with a box and the given surfaces, and an item loading it.
  void addObject(const std::string &file, std::vector<std::string> surfaces) {
    auto &objectFile = scene().addObjectFile(file);
    host::scene::BoxShape box;
    box.surface = surfaces.front();
    objectFile.addShape(box);
    for (const auto &s : surfaces) scene().addSurface(objectFile, s);
    scene().addObject(file, file);
  }
  // The edit as the user runs it from the master's "Scene Editing" menu.
  void run(bool add) {
    Master master;
    master.panel().pickCommand(0x802, add ? 0 : 1);
  }
  std::vector<std::string> lines() const { return host().commands().lines(); }
  std::vector<host::MessageRecord> messages(MessageKind kind) const {
    return host().messages().records(kind);
  }
};

TEST_F(SceneEditing, AddsToEverySurfaceAndSummarises) {
  addObject("Objects\\A.lwo", {"A1", "A2", "A3"});
  addObject("Objects\\B.lwo", {"B1", "B2", "B3"});
  run(true);
  auto sent = lines();
  ASSERT_EQ(sent.size(), 24u);
  EXPECT_EQ(sent[0], "StatusMsg Applying veskTessaline to A1");
  EXPECT_EQ(sent[1], "Surf_SetSurf \"A1\" \"Objects\\A.lwo\"");
  EXPECT_EQ(sent[2], "Surf_RemShader veskTessaline");
  EXPECT_EQ(sent[3], "Surf_AddShader veskTessaline");
  auto info = messages(MessageKind::Info);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].line1, "Applied tessaline to 6 surfaces.");
  EXPECT_EQ(info[0].line2, "Please save all objects to make the changes permanent");
}

TEST_F(SceneEditing, RemovesWithoutAdding) {
  addObject("A.lwo", {"S"});
  run(false);
  EXPECT_EQ(lines(), (std::vector<std::string>{"StatusMsg Removing veskTessaline from S",
                                               "Surf_SetSurf \"S\" \"A.lwo\"",
                                               "Surf_RemShader veskTessaline"}));
  EXPECT_EQ(messages(MessageKind::Info)[0].line1, "Removed tessaline from 1 surfaces.");
}

TEST_F(SceneEditing, NoObjectsOrNoPointsShowNothing) {
  run(true);
  scene().addObjectFile("Empty.lwo");
  scene().addObject("Empty", "Empty.lwo");
  scene().addNull("Null");
  run(true);
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(messages(MessageKind::Info).empty());
}

TEST_F(SceneEditing, AnObjectLoadedTwiceIsEditedTwice) {
  addObject("A.lwo", {"S1", "S2"});
  scene().addObject("A copy", "A.lwo");
  run(true);
  EXPECT_EQ(lines().size(), 16u);
  EXPECT_EQ(messages(MessageKind::Info)[0].line1, "Applied tessaline to 4 surfaces.");
}

TEST_F(SceneEditing, OlderHostsAskFirstAndCancelChangesNothing) {
  addObject("A.lwo", {"S"});
  host().identity().setVersion(9, 6);
  host().messages().script(host::Answer::Cancel);
  run(true);
  auto questions = messages(MessageKind::OkCancel);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].title, "tessaline: Add/Remove Shader");
  EXPECT_EQ(questions[0].line1->substr(0, 21), "\x03(j:1)*** WARNING ***");
  EXPECT_TRUE(lines().empty());

  host().identity().setVersion(10, 0);
  run(true);
  EXPECT_EQ(messages(MessageKind::OkCancel).size(), 1u);
  EXPECT_EQ(lines().size(), 4u);
}

// A name that would change what the command line does is not spliced in.
TEST_F(SceneEditing, UnsafeNamesAreSkippedAndNamedOnce) {
  addObject("A.lwo", {"Good", "Bad\" \"x", "Two\nLines", std::string(600, 'L')});
  run(true);
  EXPECT_EQ(lines().size(), 4u);
  for (const auto &line : lines()) EXPECT_EQ(line.find("Bad"), std::string::npos) << line;
  auto warnings = messages(MessageKind::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].line2->find("Bad\" \"x"), std::string::npos);
  EXPECT_NE(warnings[0].line2->find("Two?Lines"), std::string::npos);
  EXPECT_EQ(messages(MessageKind::Info)[0].line1, "Applied tessaline to 1 surfaces.");
}

// A name is refused only when a line would not fit the command runner's
// 512 bytes: "StatusMsg Applying veskTessaline to " and 475 bytes make 511,
// and removing says two bytes more.
TEST_F(SceneEditing, ANameIsSkippedOnlyWhenItsCommandWouldNotFit) {
  const std::string fits(475, 'F'), over(476, 'O');
  addObject("A.lwo", {fits, over});
  run(true);
  ASSERT_EQ(lines().size(), 4u);
  EXPECT_EQ(lines()[0].size(), 511u);
  EXPECT_EQ(messages(MessageKind::Warning).at(0).line2, over);
  EXPECT_EQ(messages(MessageKind::Info).at(0).line1, "Applied tessaline to 1 surfaces.");
  run(false);
  EXPECT_EQ(lines().size(), 4u);
  EXPECT_EQ(messages(MessageKind::Warning).at(1).line2, fits + ", " + over);
}

// When the host cannot select a surface, the shader commands would edit the
// surface selected before: the edit skips it, does not count it and names it.
TEST_F(SceneEditing, ASurfaceTheHostCannotSelectIsSkippedAndNamed) {
  addObject("A.lwo", {"First", "Gone", "Last"});
  host().commands().stub("Surf_SetSurf", [](std::string_view args) {
    return args.find("Gone") == std::string_view::npos ? 0 : 1;
  });
  run(true);
  const std::vector<std::string> sent = lines();
  ASSERT_EQ(sent.size(), 10u);
  EXPECT_EQ(sent[5], "Surf_SetSurf \"Gone\" \"A.lwo\"");
  EXPECT_EQ(sent[6], "StatusMsg Applying veskTessaline to Last");
  const auto warnings = messages(MessageKind::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].line1,
            "tessaline: surfaces skipped because the host could not select them:");
  EXPECT_EQ(warnings[0].line2, "Gone");
  EXPECT_EQ(messages(MessageKind::Info)[0].line1, "Applied tessaline to 2 surfaces.");
}

// The same through the host's own surface commands: a name holding a NUL
// reaches the module cut short, and no surface of that name exists.
TEST_F(SceneEditing, ANameWithANulByteLeavesTheOtherSurfacesAlone) {
  host().commands().clear();  // the host's own commands again
  addObject("A.lwo", {"First", std::string("Nul\0Byte", 8)});
  run(true);
  const auto &surfaces = scene().surfaces();
  ASSERT_EQ(surfaces.size(), 2u);
  EXPECT_EQ(surfaces[0]->shaders.size(), 1u);  // not given a second one
  EXPECT_TRUE(surfaces[1]->shaders.empty());
  const auto warnings = messages(MessageKind::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].line2, "Nul");
  EXPECT_EQ(messages(MessageKind::Info)[0].line1, "Applied tessaline to 1 surfaces.");
}

TEST(CommandSafety, RejectsQuotesControlCharactersAndAFinalBackslash) {
  struct Case {
    std::string name;
    bool safe;
  };
  const Case cases[] = {
      {"Skin (2) - 50% \\ ok", true},
      {"", true},
      {"a\"b", false},
      {"a\rb", false},
      {"a\nb", false},
      {std::string("a\0b", 3), false},
      {std::string(1, '\0'), false},
      {"a\x7f", false},
      {"ends\\", false},
      {"\\", false},
      {"\\mid\\dle", true},
  };
  for (const Case &c : cases) EXPECT_EQ(tessaline::isCommandSafe(c.name), c.safe) << c.name;
}

class SettingsCommand : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    host().commands().stub("ApplyServer", [this](std::string_view args) {
      host::scene::ServerSlot slot;
      slot.className = "MasterHandler";
      slot.name = std::string(args.substr(args.find(' ') + 1));
      host::SceneServices::instance().scene().masters().push_back(slot);
      return 0;
    });
    host().commands().stub("EditServer", [](std::string_view) { return 0; });
  }
  void addMaster(const char *name) {
    host::scene::ServerSlot slot;
    slot.className = "MasterHandler";
    slot.name = name;
    host::SceneServices::instance().scene().masters().push_back(slot);
  }
  void run() {
    LWLayoutGeneric local = host().commands().layoutGeneric();
    EXPECT_EQ(host().modules().front()->activate(LWLAYOUTGENERIC_CLASS, "veskTessaline", 1, &local),
              0);
  }
};

TEST_F(SettingsCommand, AddsTheMasterOnceAndOpensIt) {
  addMaster("other");
  run();
  run();
  EXPECT_EQ(host().commands().lines(),
            (std::vector<std::string>{"ApplyServer MasterHandler veskTessaline",
                                      "EditServer MasterHandler 2", "EditServer MasterHandler 2"}));
}

TEST_F(SettingsCommand, FindsTheThirdMaster) {
  addMaster("one");
  addMaster("two");
  addMaster("veskTessaline");
  run();
  EXPECT_EQ(host().commands().lines(), (std::vector<std::string>{"EditServer MasterHandler 3"}));
}

}  // namespace
