// Every verb that writes a file, run as a user or a script runs it, with an
// output path that leads somewhere other than a plain new file. Each run
// happens in a folder of its own, and every path the program is given lies
// inside it: the devices, links and FIFOs are made there.
#ifndef _WIN32

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "output_fixture.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test_output::finishProgram;
using test_output::OutputFolder;
using test_output::ProgramRun;
using test_output::readFile;
using test_output::runProgram;
using test_output::startProgram;
using ::testing::HasSubstr;

// A verb that writes a file, given the folder (holding "in.scene" and the
// host's folders) and the output path.
struct Verb {
  // Label for SCOPED_TRACE only; the program learns the verb from the words args returns.
  const char *name;
  // Extension of every output path made for this verb, so each path case creates names of the kind
  // this verb writes.
  const char *extension;
  // Builds the whole command line from the test folder and the output path; every entry finishes
  // with withFolders.
  std::function<std::vector<std::string>(const OutputFolder &, const std::string &)> args;
};

// Appends --content and --settings, each naming the folder's subfolder of the same name: option +
// 2 skips the two dashes, so "--content" becomes folder.file("content"). The subfolders themselves
// are made by fill.
std::vector<std::string> withFolders(const OutputFolder &folder, std::vector<std::string> args) {
  for (const char *option : {"--content", "--settings"}) {
    args.push_back(option);
    args.push_back(folder.file(option + 2));
  }
  return args;
}

// One entry per verb that writes a file. All read the folder's in.scene except "panel --draw".
// Each passes the output path exactly as given, so a path case's link, device or FIFO reaches the
// program itself.
const Verb kVerbs[] = {
    {"render", ".png",
     [](const OutputFolder &f, const std::string &out) {
       return withFolders(f, {"render", f.file("in.scene"), "-o", out, "--size", "8x6"});
     }},
    {"graph", ".dot",
     [](const OutputFolder &f, const std::string &out) {
       return withFolders(f, {"graph", f.file("in.scene"), "-o", out});
     }},
    {"report", ".html",
     [](const OutputFolder &f, const std::string &out) {
       return withFolders(f, {"report", f.file("in.scene"), "-o", out, "--size", "8x6"});
     }},
    {"convert", ".scene",
     [](const OutputFolder &f, const std::string &out) {
       return withFolders(f, {"convert", f.file("in.scene"), out});
     }},
    {"panel --save", ".scene",
     [](const OutputFolder &f, const std::string &out) {
       return withFolders(f,
                          {"panel", "veskTessaline", "--scene", f.file("in.scene"), "--save", out});
     }},
    {"panel --draw", ".png",
     [](const OutputFolder &f, const std::string &out) {
       return withFolders(f, {"panel", "veskBoolLogic", "--draw", out});
     }},
};

// Content written into files that exist before a run, so an after-check can tell a file the
// program replaced from one it left alone.
const std::string kOld = "the user's file";

// Temporary files of the writer left in the folder (".NAME.XXXXXXXX.partial").
std::vector<std::string> leftovers(const OutputFolder &folder) {
  std::vector<std::string> found;
  for (const auto &entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    // A matched name is ".", at least one character, ".", eight unique characters and ".partial".
    // With ".out.png.ab12cd34.partial" (25 characters), unique is 8 and name[8] is the dot before
    // the unique part. unique is read only after the length test passes. Names of 18 characters or
    // fewer are never counted, such as the ".out.scene.partial" a path case plants.
    const std::size_t unique = name.size() - std::string(".XXXXXXXX.partial").size();
    if (name.size() > 18 && name[0] == '.' && name.compare(unique, 1, ".") == 0 &&
        name.compare(name.size() - 8, 8, ".partial") == 0) {
      found.push_back(name);
    }
  }
  return found;
}

// Makes what the output path leads to; returns the output path.
struct PathCase {
  // Label for SCOPED_TRACE.
  const char *what;
  // Prepares the folder and returns the path handed to the program; it is called after fill, so
  // in.scene and the host's folders already exist.
  std::function<std::string(const OutputFolder &, const std::string &extension)> make;
  const char *error;  // empty: exit 0; else part of the one line, exit 1
  // Runs after the program in both outcomes and checks the folder as the run left it.
  std::function<void(const OutputFolder &, const std::string &extension)> after;
};

// named(f, "out", ".png") is f.file("out.png"); make and after both use it, so they agree on each
// name.
std::string named(const OutputFolder &f, const char *stem, const std::string &extension) {
  return f.file(stem + extension);
}

const PathCase kPathCases[] = {
    {"a link to a file",
     [](const OutputFolder &f, const std::string &e) {
       f.write("shared/real" + e, kOld);
       // The link's target is relative, so it resolves against the folder the link sits in;
       // afterwards the link must still be a link, and new content must have gone through it into
       // shared/real.
       fs::create_symlink("shared/real" + e, named(f, "out", e));
       return named(f, "out", e);
     },
     "",
     [](const OutputFolder &f, const std::string &e) {
       EXPECT_TRUE(fs::is_symlink(named(f, "out", e)));
       const std::string written = readFile(f.file("shared/real" + e));
       EXPECT_NE(written, kOld);
       EXPECT_FALSE(written.empty());
     }},
    {"a link to a full device",
     [](const OutputFolder &f, const std::string &e) {
       // The device is reached only through the link; the run must fail with the system's reason
       // and leave both the device and the link in place.
       fs::create_symlink(test_output::makeDevice(f, "full", test_output::kFullDevice),
                          named(f, "out", e));
       return named(f, "out", e);
     },
     "No space left on device",
     [](const OutputFolder &f, const std::string &e) {
       EXPECT_TRUE(S_ISCHR(test_output::modeOf(f.file("full"))));
       EXPECT_TRUE(fs::is_symlink(named(f, "out", e)));
     }},
    {"a private file",
     [](const OutputFolder &f, const std::string &e) {
       f.write("out" + e, kOld);
       // Mode 0600 before the run; the after-check expects new content with exactly these
       // permission bits kept.
       fs::permissions(named(f, "out", e), fs::perms::owner_read | fs::perms::owner_write);
       return named(f, "out", e);
     },
     "",
     [](const OutputFolder &f, const std::string &e) {
       EXPECT_NE(readFile(named(f, "out", e)), kOld);
       EXPECT_EQ(test_output::modeOf(named(f, "out", e)) & 07777, 0600u);
     }},
    {"a file with a second name",
     [](const OutputFolder &f, const std::string &e) {
       f.write("other" + e, kOld);
       // Two names for one file: the run must refuse, leaving the content unchanged and the link
       // count at 2.
       fs::create_hard_link(named(f, "other", e), named(f, "out", e));
       return named(f, "out", e);
     },
     "hard links",
     [](const OutputFolder &f, const std::string &e) {
       EXPECT_EQ(readFile(named(f, "out", e)), kOld);
       EXPECT_EQ(fs::hard_link_count(named(f, "out", e)), 2u);
     }},
    {"the old temporary names are taken, one by a link to another file",
     [](const OutputFolder &f, const std::string &e) {
       // The names out.E.partial and .out.E.partial already exist, the second as a link to other.E
       // (E being the extension); the run must still succeed and leave both, and the file behind
       // the link, untouched.
       f.write("out" + e + ".partial", kOld);
       f.write("other" + e, kOld);
       fs::create_symlink("other" + e, f.file(".out" + e + ".partial"));
       return named(f, "out", e);
     },
     "",
     [](const OutputFolder &f, const std::string &e) {
       EXPECT_EQ(readFile(f.file("out" + e + ".partial")), kOld);
       EXPECT_EQ(readFile(named(f, "other", e)), kOld);
       EXPECT_TRUE(fs::is_symlink(f.file(".out" + e + ".partial")));
       EXPECT_TRUE(fs::exists(named(f, "out", e)));
     }},
};

// Reads the example scene once per test; each run then gets a fresh OutputFolder filled from it.
class OutputVerbsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // TESSALINE_SOURCE_DIR is a compile-time definition; an empty read fails SetUp, which stops
    // the test before any run.
    const fs::path scene = fs::path(TESSALINE_SOURCE_DIR) / "examples" / "selective.scene";
    scene_ = readFile(scene.string());
    ASSERT_FALSE(scene_.empty()) << scene;
  }
  // A folder with the scene and the host's own folders.
  void fill(const OutputFolder &folder) const {
    folder.write("in.scene", scene_);
    fs::create_directories(folder.path() / "content");
    fs::create_directories(folder.path() / "settings");
  }
  std::string scene_;
};

TEST_F(OutputVerbsTest, EveryVerbWritesThroughLinksKeepsModesAndRefusesWhatItMustNotReplace) {
  // Every verb meets every path case, each in a folder of its own, so one case's links or devices
  // never reach another.
  for (const Verb &verb : kVerbs) {
    for (const PathCase &each : kPathCases) {
      SCOPED_TRACE(std::string(verb.name) + ": " + each.what);
      OutputFolder folder;
      fill(folder);
      const std::string out = each.make(folder, verb.extension);
      const ProgramRun run = runProgram(folder, verb.args(folder, out));
      // error is never null. A non-empty error means the run must exit 1 with exactly one line on
      // standard error containing it.
      if (*each.error) {
        EXPECT_EQ(run.exit, 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr(each.error));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      } else {
        EXPECT_EQ(run.exit, 0) << run.err;
      }
      each.after(folder, verb.extension);
      // Whatever the outcome, no temporary file of the writer may remain.
      EXPECT_THAT(leftovers(folder), ::testing::IsEmpty());
    }
  }
}

TEST_F(OutputVerbsTest, EveryVerbWritesIntoAFifoItsReaderGetsWhole) {
  for (const Verb &verb : kVerbs) {
    SCOPED_TRACE(verb.name);
    OutputFolder folder;
    fill(folder);
    const std::string fifo = folder.file(std::string("out") + verb.extension);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // A writer's open of a FIFO blocks until a reader has it open, so the reader thread starts
    // before the run and is joined after it.
    std::thread reader([&] { received = test_output::readFifo(fifo, 64 << 20, 60); });
    const ProgramRun run = runProgram(folder, verb.args(folder, fifo));
    reader.join();
    EXPECT_EQ(run.exit, 0) << run.err;
    // The FIFO must still be a FIFO, not replaced by a regular file.
    EXPECT_TRUE(S_ISFIFO(test_output::modeOf(fifo)));

    const std::string plain = folder.file(std::string("plain") + verb.extension);
    // The same verb writing a plain file gives the size the FIFO's reader should have received.
    runProgram(folder, verb.args(folder, plain));
    EXPECT_EQ(received.size(), readFile(plain).size());
  }
}

// Two runs at once write one file; both succeed and the file is one of
// them whole (for scenes: it loads).
TEST_F(OutputVerbsTest, TwoRunsWritingOneFileLeaveItWhole) {
  for (const Verb &verb : kVerbs) {
    SCOPED_TRACE(verb.name);
    OutputFolder folder;
    fill(folder);
    const std::string out = folder.file(std::string("out") + verb.extension);
    const pid_t first = startProgram(folder, verb.args(folder, out), 0);
    // Both runs are started before either is finished, so their writes to out can overlap.
    const pid_t second = startProgram(folder, verb.args(folder, out), 1);
    const ProgramRun one = finishProgram(folder, first, 0), two = finishProgram(folder, second, 1);
    EXPECT_EQ(one.exit, 0) << one.err;
    EXPECT_EQ(two.exit, 0) << two.err;
    const std::string lone = folder.file(std::string("lone") + verb.extension);
    runProgram(folder, verb.args(folder, lone));
    // The file must have the length of a lone run's output, not of a mix or a cut-off copy of the
    // two.
    EXPECT_EQ(readFile(out).size(), readFile(lone).size());
    EXPECT_THAT(leftovers(folder), ::testing::IsEmpty());
    // A scene written this way must also load again: convert reads it and must exit 0.
    if (std::string(verb.extension) == ".scene") {
      const ProgramRun loads =
          runProgram(folder, withFolders(folder, {"convert", out, folder.file("again.scene")}));
      EXPECT_EQ(loads.exit, 0) << loads.err;
    }
  }
}

}  // namespace
}  // namespace host

#endif
