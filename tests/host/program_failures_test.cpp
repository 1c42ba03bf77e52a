// Failures that used to stop the program with a signal or end it with
// success: a module file cut short, a huge module file asked for its
// version, standard output that cannot be written. Each ends in one line and
// exit status 1 (or 0 where the answer is simply "no version").
#ifndef _WIN32

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/paths.h>

#include "output_fixture.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test_output::OutputFolder;
using test_output::ProgramRun;
using test_output::readFile;
using test_output::runProgram;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

std::vector<std::string> withFolders(const OutputFolder &folder, std::vector<std::string> args) {
  args.insert(args.end(),
              {"--content", folder.file("content"), "--settings", folder.file("settings")});
  return args;
}

class ProgramFailuresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write(
        "in.scene",
        readFile((fs::path(TESSALINE_SOURCE_DIR) / "examples" / "selective.scene").string()));
    fs::create_directories(folder_.path() / "content");
    fs::create_directories(folder_.path() / "settings");
    const std::string module = readFile(defaultModulePath().string());
    ASSERT_GT(module.size(), 4096u);
    folder_.write("module" + defaultModulePath().extension().string(), module);
  }
  std::string module() const {
    return folder_.file("module" + defaultModulePath().extension().string());
  }
  OutputFolder folder_;
};

TEST_F(ProgramFailuresTest, AModuleFileCutShortIsRefusedInOneLine) {
  fs::resize_file(module(), fs::file_size(module()) / 2);
  const std::vector<std::vector<std::string>> runs = {
      {"servers", module()},
      {"render", folder_.file("in.scene"), "-o", folder_.file("out.png"), "--size", "8x6",
       "--module", module()},
  };
  for (const auto &args : runs) {
    SCOPED_TRACE(args.front());
    const ProgramRun run = runProgram(folder_, withFolders(folder_, args));
    EXPECT_EQ(run.exit, 1) << run.err;
    EXPECT_THAT(run.err, MatchesRegex("tessaline-host: .*: damaged module file: .* past the "
                                      "file's end .*\n"));
  }
  EXPECT_FALSE(fs::exists(folder_.file("out.png")));
}

// A 20 GB file (sparse: it takes no room) that starts like a library.
TEST_F(ProgramFailuresTest, TheVersionOfAHugeModuleFileIsReadInBoundedPieces) {
  const std::string huge = folder_.file("huge.so");
  const int fd = open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd,
                  "\x7f"
                  "ELF",
                  4),
            4);
  ASSERT_EQ(ftruncate(fd, 20ll << 30), 0);
  close(fd);
  const ProgramRun run = runProgram(folder_, {"--version", "--module", huge});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("huge.so (no version)\n"));
}

TEST_F(ProgramFailuresTest, StandardOutputThatCannotBeWrittenIsAFailure) {
  const std::string full = test_output::makeDevice(folder_, "full", test_output::kFullDevice);
  ASSERT_FALSE(full.empty());
  const std::vector<std::vector<std::string>> runs = {
      {"explain", folder_.file("in.scene")},
      {"explain", "--json", folder_.file("in.scene")},
      {"servers"},
      {"template", "veskFilter"},
      {"--version"},
  };
  for (const auto &args : runs) {
    SCOPED_TRACE(args.front() + " " + args.back());
    const ProgramRun run = runProgram(folder_, withFolders(folder_, args), full);
    EXPECT_EQ(run.exit, 1) << run.err;
    // The reason is known when the last write fails, not when an earlier
    // one did and the system's error was overwritten since.
    EXPECT_THAT(run.err, MatchesRegex("tessaline-host: cannot write to standard output(: No "
                                      "space left on device)?\n"));
  }
}

// What can only fail after a long render is checked before its first sample:
// the path of a node picture, and the memory a report needs for its render,
// its masks and its page. Nothing is written.
TEST_F(ProgramFailuresTest, PicturePathsAndTheReportsMemoryAreCheckedBeforeRendering) {
  std::string scene = readFile(folder_.file("in.scene"));
  const std::string longName(300, 'G');
  for (std::size_t at = scene.find("Glassy"); at != std::string::npos;
       at = scene.find("Glassy", at + longName.size())) {
    scene.replace(at, 6, longName);
  }
  folder_.write("long.scene", scene);
  const struct {
    std::vector<std::string> args;
    std::string error;
  } runs[] = {
      {{"render", folder_.file("long.scene"), "-o", folder_.file("out.png"), "--size", "8x6",
        "--aov", longName},
       "cannot write the image: File name too long"},
      {{"report", folder_.file("in.scene"), "-o", folder_.file("out.html"), "--size", "8000x8000"},
       // The render, the render without the override and their difference,
       // and each of the three selection masks with its tinted copy.
       "over the memory budget of 4 GiB: 9 pictures of 64000000 pixels take"},
  };
  for (const auto &each : runs) {
    SCOPED_TRACE(each.args.front());
    const ProgramRun run = runProgram(folder_, withFolders(folder_, each.args));
    EXPECT_EQ(run.exit, 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr(each.error));
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_FALSE(fs::exists(folder_.file("out.png")));
  EXPECT_FALSE(fs::exists(folder_.file("out.html")));
}

}  // namespace
}  // namespace host

#endif
