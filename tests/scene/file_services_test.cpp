// "File IO", "Directory Info", "File Request 2" and "LW Interface Info 5".
#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lwsdk/files.h>
#include <lwsdk/interface.h>

#include "scene_fixture.h"

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Each test gets its own ScratchFolder for the files it writes.
class FileServicesTest : public SceneTest {
 protected:
  ScratchFolder folder_;
};

// The parameter is the mode a file is saved in.
class FileIoTest : public FileServicesTest, public ::testing::WithParamInterface<int> {
 protected:
  // Looks the global up again on each call.
  LWFileIOFuncs *io() { return global<LWFileIOFuncs>(LWFILEIOFUNCS_GLOBAL); }
};

// kBlocks is the list findBlk expects, ended by a {0, nullptr} entry.
const LWBlockIdent kName{LWID_('N', 'A', 'M', 'E'), "Name"};
const LWBlockIdent kBlocks[] = {kName, {0, nullptr}};

// A file saved in either mode loads whatever mode the reader asks for.
TEST_P(FileIoTest, SavedFileLoadsBack) {
  const std::string path = folder_.file("preset.cfg");
  LWSaveState *save = io()->openSave(path.c_str(), GetParam());
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->ioMode, GetParam());
  save->beginBlk(save->writeData, &kName, 1);
  save->writeStr(save->writeData, "Warm light");
  save->endBlk(save->writeData);
  io()->closeSave(save);
  // A binary file begins with "LWBK" and a text file must not. rfind at position 0 is a prefix
  // test.
  EXPECT_EQ(readFile(path).rfind("LWBK", 0) == 0, GetParam() == LWIO_BINARY);

  // The load asks for ASCII whatever the file holds, and ioMode then reports the file's own mode.
  LWLoadState *load = io()->openLoad(path.c_str(), LWIO_ASCII);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->ioMode, GetParam()) << "the encoding is the file's";
  ASSERT_EQ(load->findBlk(load->readData, kBlocks), kName.id);
  char text[64];
  // readStr returns the length of the string it read: 10 for "Warm light".
  EXPECT_EQ(load->readStr(load->readData, text, sizeof text), 10);
  EXPECT_STREQ(text, "Warm light");
  io()->closeLoad(load);

  // Once both states are closed none is open. The service keeps a record of each in the order they
  // were opened: the save first, then the load.
  EXPECT_EQ(services().fileIo().openCount(), 0u);
  const auto records = services().fileIo().records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(records[0].save && records[0].closed && records[0].error.empty());
  EXPECT_TRUE(!records[1].save && records[1].closed);
}

INSTANTIATE_TEST_SUITE_P(Modes, FileIoTest, ::testing::Values(LWIO_BINARY, LWIO_ASCII),
                         [](const auto &info) {
                           return info.param == LWIO_BINARY ? "Binary" : "Text";
                         });

// Each failure returns null and leaves nothing open behind it.
TEST_F(FileServicesTest, FilesThatCannotBeOpenedGiveNull) {
  auto *io = global<LWFileIOFuncs>(LWFILEIOFUNCS_GLOBAL);
  EXPECT_EQ(io->openLoad(folder_.file("missing.cfg").c_str(), LWIO_ASCII), nullptr);
  EXPECT_EQ(io->openLoad(nullptr, LWIO_ASCII), nullptr);
  EXPECT_EQ(io->openSave(folder_.file("no/such/folder/x.cfg").c_str(), LWIO_ASCII), nullptr);
  EXPECT_EQ(io->openSave(folder_.file("x.cfg").c_str(), 7), nullptr);
  EXPECT_EQ(services().fileIo().openCount(), 0u);
}

TEST_F(FileServicesTest, ABrokenFileOpensAndReportsOnReading) {
  auto *io = global<LWFileIOFuncs>(LWFILEIOFUNCS_GLOBAL);
  // The unterminated quote stops neither openLoad nor findBlk. Only readStr fails, returning -1,
  // and the error kept in the last record names the file and its first line.
  const std::string path = folder_.write("broken.cfg", "Name \"unterminated\n");
  LWLoadState *load = io->openLoad(path.c_str(), LWIO_ASCII);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->findBlk(load->readData, kBlocks), kName.id);
  char text[16];
  EXPECT_EQ(load->readStr(load->readData, text, sizeof text), -1);
  io->closeLoad(load);
  EXPECT_THAT(services().fileIo().records().back().error, HasSubstr("broken.cfg:1:"));
}

TEST_F(FileServicesTest, UnclosedStatesAreCountedAndDroppedByAReset) {
  auto *io = global<LWFileIOFuncs>(LWFILEIOFUNCS_GLOBAL);
  // The state is left open on purpose. Reset forgets it, so the count drops back to 0.
  io->openSave(folder_.file("a.cfg").c_str(), LWIO_ASCII);
  EXPECT_EQ(services().fileIo().openCount(), 1u);
  Host::instance().reset();
  EXPECT_EQ(services().fileIo().openCount(), 0u);
}

TEST_F(FileServicesTest, DirectoryInfoAnswersPerKind) {
  // This global is a bare function, not a table, so its lookup result is cast to the function
  // type.
  auto *dirInfo = reinterpret_cast<LWDirInfoFunc *>(globalLookup(LWDIRINFOFUNC_GLOBAL, 0));
  ASSERT_NE(dirInfo, nullptr);
  // Without overrides, Content, Settings and Install all answer the current folder, while Plugins
  // and null answer null.
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(dirInfo("Content"), here);
  EXPECT_EQ(dirInfo("Settings"), here);
  EXPECT_EQ(dirInfo("Install"), here);
  EXPECT_EQ(dirInfo("Plugins"), nullptr);
  EXPECT_EQ(dirInfo(nullptr), nullptr);

  // Overrides set through folders() take effect at once, and a removed kind answers null. Reset
  // brings back the defaults.
  services().folders().set("Content", "C:\\Content");
  services().folders().remove("Settings");
  EXPECT_STREQ(dirInfo("Content"), "C:\\Content");
  EXPECT_EQ(dirInfo("Settings"), nullptr);
  EXPECT_EQ(dirInfo("content"), nullptr) << "kinds are case-sensitive";
  Host::instance().reset();
  EXPECT_EQ(dirInfo("Content"), here);
}

// Each request writes into three fixed 32-byte buffers. bufLen is the size of one of them and
// holds for all three.
class FileRequestTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    request = reinterpret_cast<LWFileReqFunc *>(globalLookup(LWFILEREQFUNC_GLOBAL, 0));
    ASSERT_NE(request, nullptr);
    local.reqType = FREQ_LOAD;
    local.title = "Load Settings";
    local.fileType = "Settings|*.cfg";
    local.path = path;
    local.baseName = base;
    local.fullName = full;
    local.bufLen = sizeof path;
  }

  LWFileReqFunc *request = nullptr;
  char path[32] = "", base[32] = "", full[32] = "";
  LWFileReqLocal local{};
};

TEST_F(FileRequestTest, AnswersFromTheScriptInOrder) {
  // The script is queued before the requests, and each request takes one answer from it.
  services().fileRequests().choose("C:\\Content\\Presets\\warm.cfg");
  services().fileRequests().cancel();

  EXPECT_EQ(request(LWFILEREQ_VERSION, &local), 0);
  EXPECT_EQ(local.result, 1);
  // The chosen name is split before and after its last separator into the folder and base-name
  // buffers.
  EXPECT_STREQ(full, "C:\\Content\\Presets\\warm.cfg");
  EXPECT_STREQ(path, "C:\\Content\\Presets");
  EXPECT_STREQ(base, "warm.cfg");

  // Each request returns 0 even when cancelled. result tells whether a file was chosen.
  EXPECT_EQ(request(LWFILEREQ_VERSION, &local), 0);
  EXPECT_EQ(local.result, 0) << "cancelled";
  EXPECT_EQ(request(LWFILEREQ_VERSION, &local), 0);
  EXPECT_EQ(local.result, 0) << "an empty script cancels";
  EXPECT_STREQ(full, "C:\\Content\\Presets\\warm.cfg") << "buffers keep the last choice";

  const auto records = services().fileRequests().records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].title, "Load Settings");
  EXPECT_EQ(records[0].fileType, "Settings|*.cfg");
  EXPECT_EQ(records[0].chosen, "C:\\Content\\Presets\\warm.cfg");
  // The second request started in the folder the first choice left in the path buffer.
  EXPECT_EQ(records[1].path, "C:\\Content\\Presets") << "the request saw the folder it started in";
  EXPECT_FALSE(records[1].chosen.has_value());
}

TEST_F(FileRequestTest, LongPathsAreCutToTheBuffers) {
  // The path is 82 characters long, so full keeps its first 31 plus the terminator. The base name,
  // 40 letters long, keeps 31 of them.
  const std::string longPath = "/" + std::string(40, 'd') + "/" + std::string(40, 'f');
  services().fileRequests().choose(longPath);
  ASSERT_EQ(request(LWFILEREQ_VERSION, &local), 0);
  EXPECT_EQ(std::strlen(full), sizeof full - 1);
  EXPECT_EQ(std::string(full), longPath.substr(0, sizeof full - 1));
  EXPECT_EQ(std::string(base), std::string(31, 'f'));
}

TEST_F(FileRequestTest, RefusesBadRequestsWithoutUsingTheScript) {
  services().fileRequests().choose("/a.cfg");
  // All three calls are refused with a nonzero return, and none takes the scripted answer, so one
  // answer stays pending.
  EXPECT_NE(request(2, &local), 0);
  EXPECT_NE(request(LWFILEREQ_VERSION, nullptr), 0);
  local.bufLen = 1;
  EXPECT_NE(request(LWFILEREQ_VERSION, &local), 0);
  EXPECT_EQ(services().fileRequests().pendingAnswers(), 1u);
}

// The module reads the same struct throughout, so a new alert level shows through it at once, and
// reset sets it back.
TEST_F(SceneTest, InterfaceInfoShowsTheAlertLevelAsItChanges) {
  auto *info = global<LWInterfaceInfo>(LWINTERFACEINFO_GLOBAL);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->alertLevel, LWALERT_BEGINNER);
  EXPECT_EQ(info->selItems[0], LWITEM_NULL);
  services().interface().setAlertLevel(LWALERT_EXPERT);
  EXPECT_EQ(info->alertLevel, LWALERT_EXPERT) << "through the pointer the module keeps";
  Host::instance().reset();
  EXPECT_EQ(info->alertLevel, LWALERT_BEGINNER);
}

TEST_F(SceneTest, LoadingASceneMakesItCurrentAndAFailureKeepsTheOldOne) {
  ScratchFolder folder;
  const std::string good = folder.write("good.scene", kFixtureScene);
  const std::string bad = folder.write("bad.scene", "Null \"A\" {\n");
  // The good scene holds 7 items. The broken one, with an unclosed brace, throws and leaves the
  // good scene current.
  services().loadScene(good);
  EXPECT_EQ(current().path(), good);
  EXPECT_EQ(current().items().size(), 7u);
  EXPECT_THROW(services().loadScene(bad), scene::SceneError);
  EXPECT_EQ(current().path(), good);
}

}  // namespace
}  // namespace host::testing
