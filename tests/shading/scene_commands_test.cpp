// The command lines a module issues to edit the scene, through the host's
// "LW Command Interface".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/shading/scene_commands.h>
#include <host/shading/scene_instances.h>

#include "shading_fixture.h"

namespace host::shading {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Fixture with the shading module and two surfaces both named Floor in different object files, so
// a selection has to match the object file as well as the surface name.
class SceneCommandsTest : public testing::ShadingTest {
 protected:
  void SetUp() override {
    ShadingTest::SetUp();
    loadShadingModule();
    floor_ = &addSurface("Floor", "Objects/Floor.lwo");
    addSurface("Floor", "Objects/Other.lwo");
  }

  // Runs a line as a module does.
  static int run(const char *line) {
    // The command interface is a global looked up by name and called as an LWCommandFunc; its int
    // result is 0 on success and one of the k codes otherwise.
    auto *command = reinterpret_cast<LWCommandFunc *>(
        globalLookup(LWCOMMANDINTERFACE_GLOBAL, LWGLOBAL_TRANSIENT));
    return command(line);
  }
  // The SceneCommands singleton keeps the status lines, errors, selected surface and opened panels
  // that the tests read.
  static SceneCommands &commands() { return SceneCommands::instance(); }

  std::vector<std::string> shaderNames() const {
    std::vector<std::string> names;
    for (const scene::ServerSlot &slot : floor_->shaders) names.push_back(slot.name);
    return names;
  }

  scene::Surface *floor_ = nullptr;
};

TEST_F(SceneCommandsTest, StatusMsgShowsTheRestOfTheLine) {
  EXPECT_EQ(run("StatusMsg Applying veskTessaline to \"Floor\""), 0);
  // A bare StatusMsg records an empty status line.
  EXPECT_EQ(run("StatusMsg"), 0);
  EXPECT_THAT(commands().statusLines(), ElementsAre("Applying veskTessaline to \"Floor\"", ""));
}

TEST_F(SceneCommandsTest, SurfSetSurfSelectsBySurfaceAndObjectFile) {
  EXPECT_EQ(run("Surf_SetSurf \"Floor\" \"Objects/Floor.lwo\""), 0);
  EXPECT_EQ(commands().selectedSurface(), floor_);
  EXPECT_EQ(run("Surf_SetSurf \"Floor\" \"Objects/Other.lwo\""), 0);
  EXPECT_NE(commands().selectedSurface(), floor_);
  // Extra blanks and a backslash in the path still select Floor.lwo, so object paths compare
  // across separators.
  EXPECT_EQ(run("Surf_SetSurf  \"Floor\"   \"Objects\\Floor.lwo\"  "), 0)
      << "blanks around the arguments, the module's separator";
  EXPECT_EQ(commands().selectedSurface(), floor_);
}

struct BadLine {
  const char *line;
  int result;
  const char *error;
};

TEST_F(SceneCommandsTest, MalformedOrUnmatchedLinesFail) {
  // Each bad line must fail with its own result code and exactly one error: kNotFound for a
  // well-formed line that matches nothing, kBadArguments for missing, unquoted, unterminated,
  // run-together or extra arguments, kRefused for a server that cannot be applied.
  const BadLine cases[] = {
      {"Surf_SetSurf \"Floor\" \"Objects/Missing.lwo\"", kNotFound,
       "no surface \"Floor\" in object file \"Objects/Missing.lwo\""},
      {"Surf_SetSurf \"Floor\"", kBadArguments, "expected \"surface\" \"object file\""},
      {"Surf_SetSurf Floor Objects/Floor.lwo", kBadArguments, "expected"},
      {"Surf_SetSurf \"Floor\" \"Objects/Floor.lwo", kBadArguments, "expected"},
      {"Surf_SetSurf \"Floor\"\"Objects/Floor.lwo\"", kBadArguments, "expected"},
      {"Surf_SetSurf \"Floor\" \"Objects/Floor.lwo\" extra", kBadArguments, "expected"},
      {"Surf_AddShader", kBadArguments, "expected a server name"},
      {"Surf_AddShader a b", kBadArguments, "expected a server name"},
      {"Surf_RemShader te\"st", kBadArguments, "expected a server name"},
      {"ApplyServer MasterHandler", kBadArguments, "expected a class and a server name"},
      {"ApplyServer MasterHandler noSuchMaster", kRefused, "no loaded module offers"},
      {"ApplyServer ShaderHandler " SHADINGMODULE_SHADER, kRefused, "MasterHandler servers only"},
      {"EditServer MasterHandler", kBadArguments, "expected a class"},
      {"EditServer MasterHandler 1", kNotFound, "the scene has no MasterHandler 1"},
  };
  for (const BadLine &c : cases) {
    SCOPED_TRACE(c.line);
    // Reset between cases, so each case's errors are counted alone.
    commands().reset();
    EXPECT_EQ(run(c.line), c.result);
    ASSERT_EQ(commands().errors().size(), 1u);
    EXPECT_THAT(commands().errors()[0], HasSubstr(c.error));
  }
  // No failing line left a surface selected or added a master.
  EXPECT_EQ(commands().selectedSurface(), nullptr);
  EXPECT_THAT(scene().masters(), IsEmpty());
  EXPECT_EQ(run("Surf_Unknown x"), kCommandUnknown);
}

TEST_F(SceneCommandsTest, ShaderCommandsNeedASelectedSurface) {
  EXPECT_EQ(run("Surf_AddShader " SHADINGMODULE_SHADER), kNoSurface);
  EXPECT_EQ(run("Surf_RemShader " SHADINGMODULE_SHADER), kNoSurface);
  EXPECT_THAT(commands().errors(), ElementsAre("Surf_AddShader: no surface selected",
                                               "Surf_RemShader: no surface selected"));
}

TEST_F(SceneCommandsTest, ShadersAreAttachedAndRemovedOnTheSelectedSurface) {
  ASSERT_EQ(run("Surf_SetSurf \"Floor\" \"Objects/Floor.lwo\""), 0);
  // Removing a shader the surface lacks returns 0.
  EXPECT_EQ(run("Surf_RemShader " SHADINGMODULE_SHADER), 0) << "nothing to remove is no error";
  EXPECT_EQ(run("Surf_AddShader " SHADINGMODULE_SHADER), 0);
  EXPECT_EQ(run("Surf_AddShader \"" SHADINGMODULE_SHADER "\""), 0);
  // The unknown shader is refused and not added, as the names below show.
  EXPECT_EQ(run("Surf_AddShader noSuchShader"), kRefused);
  EXPECT_THAT(shaderNames(), ElementsAre(SHADINGMODULE_SHADER, SHADINGMODULE_SHADER));
  ASSERT_NE(SceneInstances::instance().shader(floor_->shaders[0]), nullptr);

  // One of the two identical slots goes; the log shows two creates and a single destroy.
  EXPECT_EQ(run("Surf_RemShader " SHADINGMODULE_SHADER), 0);
  EXPECT_THAT(shaderNames(), ElementsAre(SHADINGMODULE_SHADER));
  EXPECT_EQ(SceneInstances::instance().size(), 1u);
  EXPECT_THAT(calls({SLOG_CREATE, SLOG_DESTROY}),
              ElementsAre("0 create 0", "0 create 0", "0 destroy 0"));
}

TEST_F(SceneCommandsTest, ApplyServerAddsAMasterThatEditServerOpens) {
  scene().masters() = {slot("MasterHandler", "someOtherMaster")};
  EXPECT_EQ(run("ApplyServer MasterHandler " SHADINGMODULE_MASTER), 0);
  ASSERT_EQ(scene().masters().size(), 2u);
  EXPECT_NE(SceneInstances::instance().master(scene().masters()[1]), nullptr);

  // EditServer takes either a 1-based slot number or a server name; both open the appended
  // master's panel and call its interface.
  EXPECT_EQ(run("EditServer MasterHandler 2"), 0);
  EXPECT_EQ(run("EditServer MasterHandler " SHADINGMODULE_MASTER), 0);
  EXPECT_THAT(commands().openedPanels(), ElementsAre("MasterHandler " SHADINGMODULE_MASTER,
                                                     "MasterHandler " SHADINGMODULE_MASTER));
  EXPECT_THAT(calls({SLOG_INTERFACE}), ElementsAre("0 interface 0", "0 interface 0"));

  // Slot 1 holds someOtherMaster, which no loaded module offers; slot 3 does not exist.
  EXPECT_EQ(run("EditServer MasterHandler 1"), kRefused) << "no loaded module offers it";
  EXPECT_EQ(run("EditServer MasterHandler 3"), kNotFound);
}

TEST_F(SceneCommandsTest, EditServerMakesTheInstanceOfALoadedMaster) {
  // The slot is set directly, with no instance made yet.
  scene().masters() = {testMaster(5, 0)};
  EXPECT_EQ(run("EditServer MasterHandler 1"), 0);
  // EditServer first makes the instance, loading its data, before it opens the interface.
  EXPECT_THAT(calls({SLOG_LOAD, SLOG_INTERFACE}), ElementsAre("5 load 0", "5 interface 0"));
}

}  // namespace
}  // namespace host::shading
