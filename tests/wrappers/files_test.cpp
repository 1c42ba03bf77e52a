/*
 * Tests for the plexa file wrappers, checked against the headless host's services. They cover how
 * paths split against the host's "Content" folder and how a file name is saved and loaded through
 * the host's block records. They also cover the file requester, folder listings and block files
 * opened through the host's file I/O. Each test starts from the reset host that SceneTest sets up.
 * Tests that write to disk make their own folder or file under the system temp directory and
 * remove it at the end.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "host/blocks/load_state.h"
#include "host/blocks/save_state.h"
#include "plexa/files.h"
#include "plexa/paths.h"
#include "scene_fixture.h"

namespace {

class FileNames : public SceneTest {
 protected:
  // Replaces the "Content" entry of the host's folder service, which the wrappers made afterwards,
  // and DirInfo even when made before, read from.
  void setContent(const std::string &folder) { services().folders().set("Content", folder); }
};

// One row of the split table: the Content folder to set, the full path given to FileName, and what
// name, sub, inside and RelativePath must then report.
struct SplitCase {
  const char *content;  // the host's "Content" folder
  const char *full;
  const char *name;
  const char *sub;
  bool inside;
  const char *relative;
};

class FileNameSplit : public FileNames, public ::testing::WithParamInterface<SplitCase> {};

// Name() must agree with name() for every row.
TEST_P(FileNameSplit, MakesPathsRelativeToTheContentFolder) {
  const SplitCase c = GetParam();
  setContent(c.content);
  plexa::FileName file(c.full);
  EXPECT_EQ(file.name(), c.name);
  EXPECT_EQ(file.sub(), c.sub);
  EXPECT_EQ(file.inside(), c.inside);
  EXPECT_EQ(file.RelativePath(), c.relative);
  EXPECT_EQ(file.Name(), c.name);
}

// Worked rows: "C:\Content\Objects\Sub\Box.lwo" under "C:\Content" gives sub "Objects\Sub" and
// relative "Objects\Sub\Box.lwo". The match is case-sensitive, so "c:\content\..." is not inside
// and keeps its whole path. When not inside, sub is the parent folder, or empty for a bare name.
// Forward slashes come back as backslashes in the relative form.
INSTANTIATE_TEST_SUITE_P(
    Table, FileNameSplit,
    ::testing::Values(SplitCase{"C:\\Content", "C:\\Content\\Objects\\Box.lwo", "Box.lwo",
                                "Objects", true, "Objects\\Box.lwo"},
                      SplitCase{"C:\\Content", "C:\\Content\\Objects\\Sub\\Box.lwo", "Box.lwo",
                                "Objects\\Sub", true, "Objects\\Sub\\Box.lwo"},
                      SplitCase{"C:\\Content\\", "C:\\Content\\Objects\\Box.lwo", "Box.lwo",
                                "Objects", true, "Objects\\Box.lwo"},
                      // Outside the folder, and a case difference: the whole path stays.
                      SplitCase{"C:\\Content", "D:\\Other\\Box.lwo", "Box.lwo", "D:\\Other", false,
                                "D:\\Other\\Box.lwo"},
                      SplitCase{"C:\\Content", "c:\\content\\Objects\\Box.lwo", "Box.lwo",
                                "c:\\content\\Objects", false, "c:\\content\\Objects\\Box.lwo"},
                      // Directly in the folder: only sub-folders get a relative form.
                      SplitCase{"C:\\Content", "C:\\Content\\Box.lwo", "Box.lwo", "C:\\Content",
                                false, "C:\\Content\\Box.lwo"},
                      SplitCase{"C:\\Content", "Box.lwo", "Box.lwo", "", false, "Box.lwo"},
                      // Either separator reads as one.
                      SplitCase{"/work/content", "/work/content/Objects/Box.lwo", "Box.lwo",
                                "Objects", true, "Objects\\Box.lwo"}));

TEST_F(FileNames, DirInfoEndsFoldersWithOneSeparator) {
  plexa::DirInfo folders;
  setContent("C:\\Content");
  // DirInfo was made before any folder was set, yet each Get reflects the current entry. A
  // separator is added only when none ends the folder, so a trailing "/" stays as it is, and a
  // removed entry reads as empty.
  EXPECT_STREQ(folders.Get(), "C:\\Content\\");
  setContent("C:\\Content/");
  EXPECT_STREQ(folders.Get(), "C:\\Content/");
  services().folders().remove("Content");
  EXPECT_STREQ(folders.Get(), "");
}

TEST_F(FileNames, SetFallsBackToTheContentFolderAndSavesTheRelativeForm) {
  const auto root = std::filesystem::temp_directory_path() / "tessaline-filename";
  std::filesystem::create_directories(root / "Objects");
  std::ofstream(root / "Objects" / "Box.lwo") << "box";
  setContent(root.string());

  plexa::FileName file;
  // Set finds the relative path under the Content folder, so full() names a file that exists while
  // RelativePath keeps the short form.
  EXPECT_TRUE(file.Set("Objects\\Box.lwo"));
  EXPECT_TRUE(plexa::FileExists(file.full()));
  EXPECT_EQ(file.RelativePath(), "Objects\\Box.lwo");

  host::blocks::SaveState save(host::blocks::Encoding::Text);
  plexa::SaveState w(save.record());
  // Block tables end with a zero id and null name; findBlock returns the matched id, or zero when
  // none matches.
  static const LWBlockIdent blocks[] = {{LWID_('F', 'I', 'L', 'E'), "File"}, {0, nullptr}};
  w.beginBlock(blocks[0]);
  file.Save(w);
  w.endBlock();
  std::string bytes;
  ASSERT_TRUE(save.finish(bytes));
  // The text encoding escapes each backslash, so the saved relative form appears with doubled
  // backslashes.
  EXPECT_NE(bytes.find("\"Objects\\\\Box.lwo\""), std::string::npos) << bytes;

  host::blocks::LoadState load(bytes, "file");
  plexa::LoadState r(load.record());
  ASSERT_NE(r.findBlock(blocks), 0u);
  plexa::FileName loaded;
  loaded.Load(r);
  // Loading the relative form resolves it against Content again, back to the same full path.
  EXPECT_EQ(loaded.full(), file.full());

  plexa::FileName missing;
  EXPECT_FALSE(missing.Set("Objects\\Nothing.lwo"));
  // A path found nowhere makes Set return false, and full() keeps the text as given.
  EXPECT_EQ(missing.full(), "Objects\\Nothing.lwo");
  std::filesystem::remove_all(root);
}

TEST_F(FileNames, TextHelpers) {
  EXPECT_EQ(plexa::StripExtension("name.preset.cfg"), "name.preset");
  EXPECT_EQ(plexa::StripExtension("name"), "name");
  EXPECT_EQ(plexa::StripExtension("dir.v2\\name"), "dir");
  std::string text = "a\\b\\/\\";
  // Trailing separators of either kind are all removed, not just the last one.
  plexa::StripTrailingSeparators(text);
  EXPECT_EQ(text, "a\\b");
}

TEST_F(FileNames, ChosenPathIsRelativeToContent) {
  setContent("C:\\Content");
  for (auto [chosen, expected] : {std::pair{"C:\\Content\\Scenes\\a.cfg", "Scenes\\a.cfg"},
                                  std::pair{"D:\\a.cfg", "D:\\a.cfg"}}) {
    // The host's requester is scripted to return this path; ChosenPath is relative only when the
    // path lies inside Content.
    services().fileRequests().choose(chosen);
    plexa::FileRequest2 request(FREQ_LOAD, "Load Settings");
    ASSERT_TRUE(request.Request());
    EXPECT_EQ(request.ChosenPath(), expected);
  }
  // After cancel, Request reports false for a save request too.
  services().fileRequests().cancel();
  plexa::FileRequest2 request(FREQ_SAVE, "Save Settings");
  EXPECT_FALSE(request.Request());
}

TEST_F(FileNames, FolderListingNamesEveryEntry) {
  const auto root = std::filesystem::temp_directory_path() / "tessaline-listing";
  std::filesystem::create_directories(root / "sub");
  std::ofstream(root / "a.cfg") << "a";
  std::set<std::string> names;
  auto listing = plexa::FolderListing::open(root.string());
  ASSERT_NE(listing, nullptr);
  while (const char *name = listing->next()) names.insert(name);
  // The listing includes the "." and ".." entries alongside files and folders.
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "a.cfg", "sub"}));
  // Opening a folder that does not exist gives no listing rather than an empty one.
  EXPECT_EQ(plexa::FolderListing::open((root / "missing").string()), nullptr);
  std::filesystem::remove_all(root);
}

TEST_F(FileNames, BlockFilesOpenAndCloseThroughTheHost) {
  const auto path = (std::filesystem::temp_directory_path() / "tessaline-file.cfg").string();
  static const LWBlockIdent blocks[] = {{LWID_('N', 'A', 'M', 'E'), "Name"}, {0, nullptr}};
  {
    // The file is closed when this scope ends, before it is reopened for loading.
    plexa::File file(path, plexa::File::kSave);
    ASSERT_TRUE(file.isOpen());
    plexa::SaveState w(file.saveState());
    w.beginBlock(blocks[0]);
    w.writeString("preset");
    w.endBlock();
  }
  {
    plexa::File file(path, plexa::File::kLoad);
    ASSERT_TRUE(file.isOpen());
    plexa::LoadState r(file.loadState());
    ASSERT_EQ(r.findBlock(blocks), blocks[0].id);
    std::string text;
    r.readString(text);
    EXPECT_EQ(text, "preset");
  }
  // Every file opened above has been closed again through the host's file I/O.
  EXPECT_EQ(services().fileIo().openCount(), 0u);
  plexa::File missing(path + ".missing", plexa::File::kLoad);
  EXPECT_FALSE(missing.isOpen());
  std::remove(path.c_str());
}

}  // namespace
