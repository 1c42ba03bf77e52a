/*
 * Exercises ModuleFile, which loads a module library or a linked-in descriptor, checks its sync
 * word and version, calls its startup, and turns its server records into ServerInfo entries,
 * calling its shutdown when destroyed. The tests look servers up with find by class and name, and
 * run them with activate, which hands over the caller's version and local data along with the
 * module's server data. Load problems throw LoadError, whose message starts with the path and a
 * colon. A damaged file is refused before the system's loader maps it.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/module_file.h>
#include <lwsdk/handler.h>

#include "fixtures/testmodule/testmodule.h"
#include "host_fixture.h"

namespace host {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::testModulePath;

using ::testing::FieldsAre;

// Pairs each server's class with its name in the order servers() gives them, so one ElementsAre
// can check both order and content.
std::vector<std::pair<std::string, std::string>> classesAndNames(const ModuleFile &module) {
  std::vector<std::pair<std::string, std::string>> found;
  for (const ServerInfo &server : module.servers())
    found.emplace_back(server.className, server.name);
  return found;
}

TEST(ModuleFileTest, ReadsEveryRecordInTheModulesOrder) {
  ModuleFile module(testModulePath("testmodule"));

  EXPECT_THAT(classesAndNames(module),
              ElementsAre(std::pair<std::string, std::string>{"TestProbe", "probe"},
                          std::pair<std::string, std::string>{"Global", "testGlobal"},
                          std::pair<std::string, std::string>{"Global", "testFailingGlobal"},
                          std::pair<std::string, std::string>{"Global", "testEmptyGlobal"},
                          std::pair<std::string, std::string>{"LayoutGeneric", "testGeneric"},
                          std::pair<std::string, std::string>{"LayoutGeneric", "testMessenger"}));
  // Each entry knows its place: index equals its position, and record points at the descriptor's
  // own record at that position, not at a copy of it.
  for (std::size_t i = 0; i < module.servers().size(); ++i) {
    EXPECT_EQ(module.servers()[i].index, i);
    EXPECT_EQ(module.servers()[i].record, &module.descriptor().serverDefs[i]);
  }
}

TEST(ModuleFileTest, KeepsTagsInOrderAndFindsTheUserNameAnywhere) {
  ModuleFile module(testModulePath("testmodule"));

  // The generic server's tags are checked whole, number and text of each, in the module's order,
  // with the end entry not listed.
  const ServerInfo *generic = module.find(LWLAYOUTGENERIC_CLASS, TESTMODULE_GENERIC);
  ASSERT_NE(generic, nullptr);
  EXPECT_THAT(generic->tags,
              ElementsAre(FieldsAre(uint32_t{SRVTAG_USERNAME}, "Generic..."),
                          FieldsAre(uint32_t{SRVTAG_CMDGROUP}, "test"),
                          FieldsAre(uint32_t{SRVTAG_DESCRIPTION}, "Runs one command")));

  const ServerInfo *global = module.find(LWGLOBALSRV_CLASS, TESTMODULE_GLOBAL);
  ASSERT_NE(global, nullptr);
  // The global's first tag is its product, yet userName still finds its user name, so the lookup
  // goes through every tag rather than the first.
  EXPECT_EQ(global->tags.front().number, SRVTAG_PRODUCT);
  EXPECT_EQ(global->userName(), "Test Global");

  // A record whose tag list is null and one whose list is only the end entry.
  for (const char *name : {TESTMODULE_EMPTY_GLOBAL, TESTMODULE_FAILING_GLOBAL}) {
    const ServerInfo *bare = module.find(LWGLOBALSRV_CLASS, name);
    ASSERT_NE(bare, nullptr) << name;
    EXPECT_TRUE(bare->tags.empty()) << name;
    EXPECT_EQ(bare->userName(), std::nullopt) << name;
  }
}

TEST(ModuleFileTest, FindsServersByClassAndName) {
  ModuleFile module(testModulePath("testmodule"));

  // A match needs both parts: the probe's name under another class fails, and so does a name that
  // differs only in case.
  EXPECT_NE(module.find(TESTMODULE_PROBE_CLASS, TESTMODULE_PROBE_SERVER), nullptr);
  EXPECT_EQ(module.find(LWGLOBALSRV_CLASS, TESTMODULE_PROBE_SERVER), nullptr);
  EXPECT_EQ(module.find(TESTMODULE_PROBE_CLASS, "Probe"), nullptr);
}

TEST(ModuleFileTest, ActivationPassesVersionLookupLocalAndServerData) {
  ModuleFile module(testModulePath("testmodule"));
  TestProbe probe{};

  // The probe's fields, read after the call, show what activate passed on: the version 7,
  // globalLookup and the module's own server data.
  EXPECT_EQ(module.activate(TESTMODULE_PROBE_CLASS, TESTMODULE_PROBE_SERVER, 7, &probe), AFUNC_OK);
  EXPECT_EQ(probe.version, 7);
  EXPECT_EQ(probe.global, &globalLookup);
  EXPECT_EQ(probe.serverData, module.serverData());
  EXPECT_NE(probe.serverData, nullptr);

  // The activation's own result comes back unchanged.
  EXPECT_EQ(module.activate(TESTMODULE_PROBE_CLASS, TESTMODULE_PROBE_SERVER, 1, nullptr),
            AFUNC_BADLOCAL);
}

TEST(ModuleFileTest, ActivatingAServerTheModuleLacksThrowsNamingIt) {
  ModuleFile module(testModulePath("testmodule"));
  try {
    // Neither name is in the module, so activate throws std::out_of_range instead of returning a
    // result; reaching FAIL means it returned.
    module.activate("NodeHandler", "veskMissing", 1, nullptr);
    FAIL() << "expected std::out_of_range";
  } catch (const std::out_of_range &error) {
    EXPECT_THAT(error.what(), HasSubstr("veskMissing"));
    EXPECT_THAT(error.what(), HasSubstr("NodeHandler"));
  }
}

TEST(ModuleFileTest, DestructionCallsShutdownWithWhatStartupReturned) {
  TestShutdown shutdown{};
  // Kept outside the inner scope, so it can be compared with what shutdown received after the
  // module is gone.
  void *serverData = nullptr;
  {
    ModuleFile module(testModulePath("testmodule"));
    TestProbe probe{};
    probe.shutdown = &shutdown;
    module.activate(TESTMODULE_PROBE_CLASS, TESTMODULE_PROBE_SERVER, 1, &probe);
    serverData = module.serverData();
    // Activation alone shuts nothing down; the count rises only when the module is destroyed, and
    // then only once.
    EXPECT_EQ(shutdown.calls, 0);
  }
  EXPECT_EQ(shutdown.calls, 1);
  EXPECT_EQ(shutdown.serverData, serverData);
}

// A file of text with a module's name.
class NotALibrary {
 public:
  // Named with moduleSuffix so that it looks like a module by its name but holds text; the
  // destructor removes it.
  NotALibrary()
      : path_(std::filesystem::temp_directory_path() /
              ("tessaline-host-test-text" + std::string(moduleSuffix()))) {
    std::ofstream(path_) << "this is a text file, not a library\n";
  }
  ~NotALibrary() { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST(ModuleFileTest, EachLoadFailureNamesTheFileAndTheProblem) {
  NotALibrary text;
  struct Case {
    std::string path;
    std::string problem;
  };
  // One case per step of loading: a missing file, a file of another kind, a library without the
  // descriptor symbol, a descriptor with a wrong sync word, and one of another descriptor version.
  const Case cases[] = {
      {testModulePath("no-such-module"), "no such file"},
      {text.path(), "not a module file (expected an ELF or a Windows library)"},
      {testModulePath("testmodule_nodescriptor"), "no _mod_descrip symbol"},
      {testModulePath("testmodule_badsync"), "bad sync word 0x12345678 (expected 0x04121994)"},
      {testModulePath("testmodule_badversion"), "descriptor version 2 (expected 3)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ModuleFile module(c.path);
      ADD_FAILURE() << "loaded";
    } catch (const LoadError &error) {
      // The error names the file by its absolute, normalized path even when it is given a relative
      // one, so the expected text is built the same way.
      const std::string absolute = std::filesystem::absolute(c.path).lexically_normal().string();
      EXPECT_EQ(error.path(), absolute);
      EXPECT_THAT(error.what(), StartsWith(absolute + ": "));
      EXPECT_THAT(error.what(), HasSubstr(c.problem));
    }
  }
}

// Reads the whole file as bytes, so the tests can write cut copies of a real module.
std::string bytesOf(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A Windows library's headers with one section whose data lies at `offset`.
std::string peImage(uint32_t offset) {
  // The image is 512 bytes of zeros, and the section's 16 bytes of data at `offset` are measured
  // against that length: 0x10000 lies past it and 0x100 within it.
  std::string image(0x200, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  image[0x3c] = 0x40;  // the PE header at 0x40
  image.replace(0x40, 4, std::string("PE\0\0", 4));
  image[0x46] = 1;  // one section, no optional header
  // The section table follows the 4-byte PE signature and the 20-byte file header, since no
  // optional header is declared; an entry's data size sits 16 bytes into it and its file offset,
  // little-endian, at 20.
  const std::size_t section = 0x40 + 24;
  image[section + 16] = 0x10;  // 16 bytes of data
  for (int i = 0; i < 4; ++i) image[section + 20 + i] = char((offset >> (8 * i)) & 0xff);
  return image;
}

// An ELF header whose section count, kept in the first section's size, is
// so large that the table's size overflows 64 bits to one section's.
std::string elfWithOverflowingSectionCount() {
  std::string image(128, '\0');
  image.replace(0, 7,
                "\x7f"
                "ELF\x02\x01\x01");
  // Bytes 40, 58 and 60 are the 64-bit ELF header's table offset, entry size and entry count, and
  // bytes 96 to 103 are the first section's size. Traced: 2^58 + 1 entries of 64 bytes make 2^64 +
  // 64 bytes, which wraps to 64, so a check of the product alone would pass.
  image[40] = 64;  // the section header table at byte 64
  image[58] = 64;  // of 64-byte entries, their count (bytes 60-61) 0
  image[64 + 32] = 1;
  image[64 + 39] = 0x04;  // the first section's size: 2^58 + 1 entries
  return image;
}

// The system's loader maps what a module's headers point at; a file cut
// short or pointing past its end would fault the process there, so it is
// refused before, in one line.
TEST(ModuleFileTest, AModuleFileCutShortOrPointingPastItsEndIsRefusedBeforeLoading) {
  // The real module, over 4096 bytes, is cut in the middle and inside its first 100 bytes, leaving
  // headers whose offsets point past the new end; 3 bytes are too few to show what kind of file it
  // is.
  const std::string module = bytesOf(testModulePath("testmodule"));
  ASSERT_GT(module.size(), 4096u);
  const struct {
    const char *what;
    std::string bytes;
    const char *problem;
  } cases[] = {
      {"cut to half its size", module.substr(0, module.size() / 2), "past the file's end"},
      {"cut within its headers", module.substr(0, 100), "past the file's end"},
      {"cut to its first bytes", module.substr(0, 3), "not a module file"},
      {"a Windows section past the end", peImage(0x10000), "section 0 (bytes 65536 to 65552)"},
      {"a section count whose table overflows", elfWithOverflowingSectionCount(),
       "larger than the file"},
  };
  const auto path = std::filesystem::temp_directory_path() /
                    ("tessaline-host-test-cut" + std::string(moduleSuffix()));
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    // Every case overwrites the same file, so each message starts with the same path; the file is
    // removed at the end.
    std::ofstream(path, std::ios::binary) << each.bytes;
    try {
      ModuleFile loaded(path.string());
      ADD_FAILURE() << "loaded";
    } catch (const LoadError &error) {
      EXPECT_THAT(error.what(), StartsWith(path.string() + ": "));
      EXPECT_THAT(error.what(), HasSubstr(each.problem));
    }
  }
  // The same kind of image, with its section at bytes 256 to 272, lies inside the file; it is
  // still refused, but its message must not call the file damaged.
  std::ofstream(path, std::ios::binary) << peImage(0x100);
  EXPECT_THROW(
      {
        try {
          ModuleFile loaded(path.string());
        } catch (const LoadError &error) {
          EXPECT_THAT(error.what(), ::testing::Not(HasSubstr("damaged")));
          throw;
        }
      },
      LoadError);
  std::filesystem::remove(path);
}

// A linked-in module goes through the same checks, startup and shutdown
// as a file.
TEST(ModuleFileTest, LinkedInDescriptorsAreCheckedStartedAndShutDown) {
  // These are statics because the captureless lambdas given as startup and shutdown can reach
  // statics but capture nothing.
  static int shutdowns = 0;
  static ServerTagInfo tags[] = {{"Linked", 0}, {nullptr, 0}};
  static ServerRecord records[] = {
      {"LayoutGeneric", "linked", [](int, GlobalFunc *, void *, void *) -> int { return AFUNC_OK; },
       tags},
      {nullptr, nullptr, nullptr, nullptr}};
  static ModuleDescriptor good = {MOD_SYSSYNC, MOD_SYSVER, MOD_MACHINE, nullptr, nullptr, nullptr};
  // Startup fills in the server list and returns it as server data, so "linked" can appear only if
  // ModuleFile reads the servers after calling startup.
  good.startup = [] {
    good.serverDefs = records;
    return static_cast<void *>(records);
  };
  good.shutdown = [](void *) { ++shutdowns; };
  {
    ModuleFile module(good, "linked-in");
    // path() gives the name as it was passed; a linked-in module has no file to make absolute.
    EXPECT_EQ(module.path(), "linked-in");
    EXPECT_THAT(classesAndNames(module), ElementsAre(FieldsAre("LayoutGeneric", "linked")));
  }
  EXPECT_EQ(shutdowns, 1);

  // A copy with a wrong sync word is refused with the name as given, and the count staying at 1
  // shows that its shutdown is never called.
  ModuleDescriptor badSync = good;
  badSync.sysSync = 0x12345678u;
  EXPECT_THROW(
      {
        try {
          ModuleFile module(badSync, "linked-in");
        } catch (const LoadError &error) {
          EXPECT_STREQ(error.what(), "linked-in: bad sync word 0x12345678 (expected 0x04121994)");
          throw;
        }
      },
      LoadError);
  EXPECT_EQ(shutdowns, 1);
}

TEST(ModuleFileTest, RelativePathsAreTakenFromTheCurrentFolder) {
  // Without a folder part, a system loader would search its library path.
  const std::filesystem::path absolute = testModulePath("testmodule");
  // Changes the current folder for the test's span and restores it in the destructor, also when an
  // assertion ends the test early.
  struct InFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    explicit InFolder(const std::filesystem::path &folder) {
      std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous); }
  } inFolder(absolute.parent_path());

  // Only the bare file name is passed, yet path() must come back as the absolute path in the
  // current folder.
  ModuleFile module(absolute.filename().string());
  EXPECT_EQ(std::filesystem::path(module.path()), absolute.lexically_normal());
}

}  // namespace
}  // namespace host
