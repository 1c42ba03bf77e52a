/*
 * Tests writeWhole and checkWritable, the host's way of writing an output file. The content goes
 * to a temporary file beside the target and replaces it whole, so readers never see part of a
 * file, and a failed write leaves the old file and no temporary one. Links are followed to their
 * target, devices and FIFOs are written where they are, modes and owners are kept, and a file with
 * two names is refused. Errors read "<path>: cannot write the <what>: <reason>", and
 * setOutputNotes receives a note when a folder takes no temporary file.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/output_file.h>

#include "output_fixture.h"

#ifndef _WIN32
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#endif

namespace host {
namespace {

namespace fs = std::filesystem;
using test_output::OutputFolder;
using test_output::readFile;
using ::testing::HasSubstr;

const std::string kOld = "what the user had";
const std::string kNew = "the new picture";

// What is in the folder, names sorted; a temporary file left behind shows.
std::vector<std::string> listing(const OutputFolder &folder) {
  std::vector<std::string> names;
  // Walks subfolders too, with names relative to the folder and written with forward slashes, so a
  // file left in data/ or sub/ shows up.
  for (const auto &entry : fs::recursive_directory_iterator(folder.path())) {
    names.push_back(entry.path().lexically_relative(folder.path()).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OutputFileTest, WritesANewFileAndReplacesAnOldOneLeavingNothingElse) {
  OutputFolder folder;
  const std::string out = folder.file("out.png");
  writeWhole(out, kOld);
  EXPECT_EQ(readFile(out), kOld);
  writeWhole(out, kNew);
  EXPECT_EQ(readFile(out), kNew);
  EXPECT_EQ(listing(folder), std::vector<std::string>{"out.png"});
}

TEST(OutputFileTest, RefusesAFolderAndAMissingFolderInOneLine) {
  OutputFolder folder;
  fs::create_directories(folder.path() / "sub");
  const struct {
    std::string path, reason;
  } refused[] = {
      {folder.file("sub"), "it is a folder"},
      {folder.file("missing/out.png"), "there is no folder " + folder.file("missing")},
  };
  for (const auto &each : refused) {
    // checkWritable and writeWhole must each refuse each path with the same one-line message.
    for (bool check : {true, false}) {
      try {
        if (check) {
          checkWritable(each.path, "image");
        } else {
          writeWhole(each.path, kNew, "image");
        }
        ADD_FAILURE() << each.path << " was written";
      } catch (const std::runtime_error &error) {
        EXPECT_EQ(std::string(error.what()),
                  each.path + ": cannot write the image: " + each.reason);
      }
    }
  }
  // Neither refusal may create the missing folder or leave a file behind: only sub remains.
  EXPECT_EQ(listing(folder), std::vector<std::string>{"sub"});
}

#ifndef _WIN32

// One output path, what it leads to, and what must hold after a write.
struct PathCase {
  const char *what;
  std::function<std::string(const OutputFolder &)> make;  // the path handed over
  const char *error;  // empty: the write succeeds; else part of its message
  std::function<void(const OutputFolder &)> after;
};

void link(const std::string &target, const std::string &path) {
  fs::create_symlink(target, path);
}

const PathCase kPathCases[] = {
    {"a link to a file in another folder, through a second link",
     [](const OutputFolder &f) {
       f.write("data/real.png", kOld);
       fs::create_directories(f.path() / "sub");
       // Relative links resolve from their own folder: sub/hop reaches data/real.png through "..",
       // and out.png reaches sub/hop.
       link("../data/real.png", f.file("sub/hop"));
       link("sub/hop", f.file("out.png"));
       return f.file("out.png");
     },
     "",
     [](const OutputFolder &f) {
       // The target two links away gets the content and both links stay links, so the target was
       // replaced, not a link.
       EXPECT_EQ(readFile(f.file("data/real.png")), kNew);
       EXPECT_TRUE(fs::is_symlink(f.file("out.png")));
       EXPECT_TRUE(fs::is_symlink(f.file("sub/hop")));
     }},
    {"a link to no file yet",
     [](const OutputFolder &f) {
       fs::create_directories(f.path() / "data");
       link("data/new.png", f.file("out.png"));
       return f.file("out.png");
     },
     "",
     [](const OutputFolder &f) {
       // Written through a dangling link, the new file appears at the link's target, which is why
       // the loop below drops it from the listing.
       EXPECT_EQ(readFile(f.file("data/new.png")), kNew);
       EXPECT_TRUE(fs::is_symlink(f.file("out.png")));
     }},
    {"a link to a full device",
     [](const OutputFolder &f) {
       // Writing to a full device fails with the system's message, and the device is not replaced
       // by a regular file.
       link(test_output::makeDevice(f, "full", test_output::kFullDevice), f.file("out.png"));
       return f.file("out.png");
     },
     "No space left on device",
     [](const OutputFolder &f) {
       EXPECT_TRUE(S_ISCHR(test_output::modeOf(f.file("full"))));
       EXPECT_TRUE(fs::is_symlink(f.file("out.png")));
     }},
    {"a link to a null device",
     [](const OutputFolder &f) {
       link(test_output::makeDevice(f, "null", test_output::kNullDevice), f.file("out.png"));
       return f.file("out.png");
     },
     "", [](const OutputFolder &f) { EXPECT_TRUE(S_ISCHR(test_output::modeOf(f.file("null")))); }},
    {"a private file keeps its mode",
     [](const OutputFolder &f) {
       f.write("out.png", kOld);
       fs::permissions(f.file("out.png"), fs::perms::owner_read | fs::perms::owner_write);
       return f.file("out.png");
     },
     "",
     [](const OutputFolder &f) {
       EXPECT_EQ(readFile(f.file("out.png")), kNew);
       // Masking with 07777 compares permission bits only; the file that took out.png's place must
       // have the old 0600.
       EXPECT_EQ(test_output::modeOf(f.file("out.png")) & 07777, 0600u);
     }},
    {"a file of another owner keeps its owner and group mode",
     [](const OutputFolder &f) {
       f.write("out.png", kOld);
       chmod(f.file("out.png").c_str(), 0640);
       // Changing the owner needs root, so without root only the 0640 mode is checked.
       if (geteuid() == 0) {
         EXPECT_EQ(chown(f.file("out.png").c_str(), 4321, 4322), 0);
       }
       return f.file("out.png");
     },
     "",
     [](const OutputFolder &f) {
       struct stat info {};
       stat(f.file("out.png").c_str(), &info);
       EXPECT_EQ(info.st_mode & 07777, 0640u);
       if (geteuid() == 0) {
         EXPECT_EQ(info.st_uid, 4321u);
         EXPECT_EQ(info.st_gid, 4322u);
       }
     }},
    {"a file with a second name",
     [](const OutputFolder &f) {
       f.write("real.png", kOld);
       fs::create_hard_link(f.file("real.png"), f.file("out.png"));
       return f.file("out.png");
     },
     "it has 2 names (hard links)",
     [](const OutputFolder &f) {
       // Replacing one of the two names would separate them, so the write is refused, and both
       // names keep the old content and stay linked.
       EXPECT_EQ(readFile(f.file("real.png")), kOld);
       EXPECT_EQ(readFile(f.file("out.png")), kOld);
       EXPECT_EQ(fs::hard_link_count(f.file("out.png")), 2u);
     }},
    {"names a temporary file could have are someone else's",
     [](const OutputFolder &f) {
       // Files at names a temporary file could take, one of them a link to victim.txt, must be
       // left as they are: the write uses another name and follows no link there.
       f.write("out.png", kOld);
       f.write("out.png.partial", "the user's own data");
       f.write("victim.txt", "kept");
       link("victim.txt", f.file(".out.png.partial"));
       return f.file("out.png");
     },
     "",
     [](const OutputFolder &f) {
       EXPECT_EQ(readFile(f.file("out.png")), kNew);
       EXPECT_EQ(readFile(f.file("out.png.partial")), "the user's own data");
       EXPECT_EQ(readFile(f.file("victim.txt")), "kept");
       EXPECT_EQ(listing(f), (std::vector<std::string>{".out.png.partial", "out.png",
                                                       "out.png.partial", "victim.txt"}));
     }},
};

TEST(OutputFileTest, FollowsLinksKeepsModesAndNeverReplacesWhatIsNoFile) {
  for (const PathCase &each : kPathCases) {
    SCOPED_TRACE(each.what);
    OutputFolder folder;
    const std::string path = each.make(folder);
    const std::vector<std::string> before = listing(folder);
    // An empty error means success is expected, and then checkWritable must pass as well.
    if (!*each.error) {
      EXPECT_NO_THROW(checkWritable(path, "image"));
    }
    try {
      writeWhole(path, kNew, "image");
      EXPECT_EQ(*each.error, '\0') << "written, but expected: " << each.error;
    } catch (const std::runtime_error &error) {
      EXPECT_THAT(error.what(), HasSubstr(path + ": cannot write the image: "));
      // When no error was expected, the placeholder cannot match, so any thrown message fails the
      // case and is printed.
      EXPECT_THAT(error.what(), HasSubstr(*each.error ? each.error : "(no error expected)"));
    }
    each.after(folder);
    std::vector<std::string> names = listing(folder);
    // data/new.png is the one file a case makes on purpose; any other change in the names is a
    // leftover temporary file or a lost file.
    names.erase(std::remove(names.begin(), names.end(), "data/new.png"), names.end());
    EXPECT_EQ(names, before) << "a file was left behind or taken away";
  }
}

TEST(OutputFileTest, AFifoIsWrittenWhereItIsAndAReaderThatLeavesIsAnError) {
  OutputFolder folder;
  const std::string fifo = folder.file("out.png");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Checked without opening it, else a reader would see an empty stream and
  // the check would wait for one.
  checkWritable(fifo);

  std::string received;
  // The reader reads up to 1 MiB or until the writer closes, on its own thread, since a FIFO write
  // needs a reader at the other end.
  std::thread reader([&] { received = test_output::readFifo(fifo, 1 << 20); });
  writeWhole(fifo, kNew);
  reader.join();
  EXPECT_EQ(received, kNew);
  EXPECT_TRUE(S_ISFIFO(test_output::modeOf(fifo)));

  // More than a pipe holds, to a reader that stops after one byte.
  std::thread quitter([&] { received = test_output::readFifo(fifo, 1); });
  try {
    // 4 MiB is far more than a pipe holds, so the write is still going when the reader closes, and
    // it must fail with the system's Broken pipe message.
    writeWhole(fifo, std::string(4 << 20, 'x'));
    ADD_FAILURE() << "the write to a reader that left passed";
  } catch (const std::runtime_error &error) {
    EXPECT_THAT(error.what(), HasSubstr("Broken pipe"));
  }
  quitter.join();
  EXPECT_EQ(received, "x");
  EXPECT_TRUE(S_ISFIFO(test_output::modeOf(fifo)));
}

// A reader at any moment finds one writer's file whole, never a mix.
TEST(OutputFileTest, TwoWritersOfOneFileLeaveOneWholeFile) {
  OutputFolder folder;
  const std::string out = folder.file("out.scene");
  // The two contents differ in length and letter, so any partial or mixed file differs from both;
  // torn keeps its first 40 characters.
  const std::string first(300000, 'a'), second(200000, 'b');
  writeWhole(out, first);
  std::atomic<bool> writing{true};
  std::vector<std::string> torn;
  std::thread reader([&] {
    while (writing) {
      const std::string seen = readFile(out);
      if (seen != first && seen != second) torn.push_back(seen.substr(0, 40));
    }
  });
  std::thread writers[] = {
      std::thread([&] {
        for (int i = 0; i < 40; ++i) writeWhole(out, first);
      }),
      std::thread([&] {
        for (int i = 0; i < 40; ++i) writeWhole(out, second);
      }),
  };
  for (std::thread &writer : writers) writer.join();
  writing = false;
  reader.join();
  EXPECT_THAT(torn, ::testing::IsEmpty());
  EXPECT_EQ(listing(folder), std::vector<std::string>{"out.scene"});
}

// Marks a folder immutable (no file made, removed or renamed in it; its
// files may still be written) while it lives; `locked` is false where the
// file system or the user cannot.
class ImmutableFolder {
 public:
  // Opens the folder itself and adds the immutable inode flag, which fails without the privilege
  // or the file system support for it.
  explicit ImmutableFolder(const std::string &path)
      : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY)) {
    int flags = 0;
    if (fd_ < 0 || ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return;
    flags |= FS_IMMUTABLE_FL;
    locked = ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
  }
  // Clears only a flag this object set, so the folder can be removed afterwards.
  ~ImmutableFolder() {
    int flags = 0;
    if (locked && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (fd_ >= 0) close(fd_);
  }
  ImmutableFolder(const ImmutableFolder &) = delete;
  ImmutableFolder &operator=(const ImmutableFolder &) = delete;
  bool locked = false;

 private:
  int fd_;
};

// Global because the note callback is a captureless lambda, which can push to it without
// capturing.
std::vector<std::string> notesTold;

TEST(OutputFileTest, AFolderThatTakesNoNewFileGetsTheFileWrittenInPlaceAndANote) {
  OutputFolder folder;
  const std::string out = folder.write("locked/out.png", kOld);
  const std::string fresh = folder.file("locked/fresh.png");
  // Made after folder, so it is destroyed first and the folder can then be removed.
  ImmutableFolder lock(folder.file("locked"));
  if (!lock.locked) GTEST_SKIP() << "this file system or user cannot make a folder immutable";
  notesTold.clear();
  setOutputNotes([](const std::string &note) { notesTold.push_back(note); });
  EXPECT_NO_THROW(checkWritable(out, "image"));
  // The existing file is written in place, with one note that names the path and the system's
  // reason.
  EXPECT_NO_THROW(writeWhole(out, kNew, "image"));
  EXPECT_EQ(readFile(out), kNew);
  EXPECT_THAT(notesTold, ::testing::ElementsAre(HasSubstr(
                             out + ": the image was written in place: its folder takes no "
                                   "temporary file (Operation not permitted)")));
  // A new file has nowhere to go.
  EXPECT_THROW(writeWhole(fresh, kNew, "image"), std::runtime_error);
  EXPECT_THROW(checkWritable(fresh, "image"), std::runtime_error);
  setOutputNotes(nullptr);
}

// The file may not grow past a few bytes in a child process: the write of
// the temporary file fails, and the old file is there as it was.
TEST(OutputFileTest, AWriteThatFailsLeavesTheOldFileAndNoTemporaryOne) {
  OutputFolder folder;
  const std::string out = folder.write("out.png", kOld);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, writing past the 8-byte limit fails with File too large instead of
    // ending the child, and the limit stays within the child.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit small{8, 8};
    setrlimit(RLIMIT_FSIZE, &small);
    try {
      writeWhole(out, kNew);
    } catch (const std::runtime_error &error) {
      // _exit skips the child's copy of the test framework's exit work; 0 means the expected
      // message, 2 another one.
      _exit(std::string(error.what()).find("File too large") != std::string::npos ? 0 : 2);
    }
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write passed, 2: another message";
  // The old file, already 17 bytes, was not written, and nothing else is in the folder.
  EXPECT_EQ(readFile(out), kOld);
  EXPECT_EQ(listing(folder), std::vector<std::string>{"out.png"});
}

#endif

}  // namespace
}  // namespace host
