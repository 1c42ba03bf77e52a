// Where presets are kept: the location map with its cfg files, the preset
// folders, and the file names made from what a user types.
#include <string>
#include <utility>
#include <vector>

#include <host/host.h>

#include "plexa/file_system.h"
#include "plexa/host_words.h"
#include "preset_fixture.h"
#include "presets/path_map.h"
#include "presets/preset_file_name.h"

namespace {

using tessaline::PathMap;

class Locations : public ::testing::Test {
 protected:
  // The host is reset before install, because install writes the folders into the host's folder
  // service. Host words are read only after the lookup has been set.
  void SetUp() override {
    host::Host::instance().reset();
    folders.install();
    plexa::setHostLookup(&host::globalLookup);
    plexa::readHostWords();
  }
  void TearDown() override { host::Host::instance().reset(); }

  // The map stores host folders with a trailing backslash; for example, root/Content becomes
  // "root/Content\".
  std::string hostFolder(const char *kind) const { return folders.kind(kind).string() + "\\"; }
  // Reads each name by index from 0 to count() - 1, in the map's own order.
  static std::vector<std::string> names(PathMap &map) {
    std::vector<std::string> result;
    for (int i = 0; i < map.count(); ++i) result.emplace_back(map.name(i));
    return result;
  }

  PresetFolders folders;
  PathMap map;
};

// With no cfg files there are exactly three locations, sorted by bytes. Indexes 3 and -1 both give
// an empty name. User maps to the host's Settings folder, and Global maps to the shared documents
// folder plus a fixed subpath.
TEST_F(Locations, ThreeBuiltInLocationsInByteOrder) {
  map.Rebuild();
  EXPECT_EQ(names(map), (std::vector<std::string>{"Content", "Global", "User"}));
  EXPECT_STREQ(map.name(3), "");
  EXPECT_STREQ(map.name(-1), "");
  const auto &at = map.locations();
  EXPECT_EQ(at.at("Content"), hostFolder("Content"));
  EXPECT_EQ(at.at("User"), hostFolder("Settings"));
  EXPECT_EQ(at.at("Global"), plexa::sharedDocumentsFolder() + "\\vesk\\LightWavePlugins");
#if !defined(_WIN32)
  // Off Windows the shared documents come from HOME, which PresetFolders points at root/Home.
  EXPECT_EQ(plexa::sharedDocumentsFolder(), (folders.root() / "Home" / "Documents").string());
#endif
}

// One cfg line and the location it should add. The first word, title-cased, becomes the name, and
// the text after the first space becomes the path.
struct ConfigLine {
  const char *line;
  const char *name;  // null: the line adds nothing
  const char *path;
};

class ConfigLines : public Locations, public ::testing::WithParamInterface<ConfigLine> {};

// The whole map is compared before and after, so a line that adds nothing must also leave every
// existing entry unchanged.
TEST_P(ConfigLines, AddOnlyNewWellFormedLocations) {
  const ConfigLine c = GetParam();
  map.Rebuild();
  const PathMap::Locations before = map.locations();
  map.AddConfigLine(c.line);
  PathMap::Locations expected = before;
  if (c.name) expected[c.name] = c.path;
  EXPECT_EQ(map.locations(), expected);
}

// The line is split at the first space only. So "far  two spaces " keeps the path " two spaces "
// with both its spaces, and a trailing \r is dropped. A built-in name in any case, a leading '#',
// a line with no space, an empty name, an empty path and an empty line all add nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigLines,
    ::testing::Values(ConfigLine{"studio d:\\my presets", "Studio", "d:\\my presets"},
                      ConfigLine{"sTUDIO_a x:\\", "Studio_a", "x:\\"},
                      ConfigLine{"far  two spaces ", "Far", " two spaces "},
                      ConfigLine{"crlf c:\\win\r", "Crlf", "c:\\win"},
                      ConfigLine{"global x:\\", nullptr, nullptr},  // never replaced
                      ConfigLine{"USER y:\\", nullptr, nullptr},
                      ConfigLine{"#studio d:\\x", nullptr, nullptr},
                      ConfigLine{"nospace", nullptr, nullptr},
                      ConfigLine{" d:\\noname", nullptr, nullptr},
                      ConfigLine{"nopath ", nullptr, nullptr}, ConfigLine{"", nullptr, nullptr}));

TEST_F(Locations, TitleCase) {
  // Each word gets an upper-case first letter and lower-case rest. Runs of spaces are kept, "1st"
  // is unchanged because digits have no case, and empty input stays empty.
  for (auto [in, out] : {std::pair{"studio", "Studio"}, std::pair{"sTUDIO", "Studio"},
                         std::pair{"studio lights", "Studio Lights"}, std::pair{"a  b", "A  B"},
                         std::pair{"1st", "1st"}, std::pair{"", ""}}) {
    EXPECT_EQ(tessaline::titleCase(in), out) << in;
  }
}

// Install first, then Settings, then Content: the first to name a location
// keeps it; a rebuild forgets what an earlier one read.
TEST_F(Locations, CfgFilesOfTheHostFoldersAreReadInOrderAndTheFirstWins) {
  // All three files name Studio, in different cases. Install's value i:\studio wins because
  // Install is read first. After Install's file is removed and the map rebuilt, Settings' value
  // wins and Shared, named only by Install, is gone.
  writeFile(folders.kind("Install") / "SimplePresetPaths.cfg",
            "# studio shares\nstudio i:\\studio\nshared i:\\shared\n");
  writeFile(folders.kind("Settings") / "SimplePresetPaths.cfg", "Studio s:\\studio\nown s:\\own\n");
  writeFile(folders.kind("Content") / "SimplePresetPaths.cfg",
            "STUDIO c:\\studio\r\nproject c:\\p\r\n");
  map.Rebuild();
  EXPECT_EQ(names(map), (std::vector<std::string>{"Content", "Global", "Own", "Project", "Shared",
                                                  "Studio", "User"}));
  EXPECT_EQ(map.locations().at("Studio"), "i:\\studio");
  EXPECT_EQ(map.locations().at("Project"), "c:\\p");

  fs::remove(folders.kind("Install") / "SimplePresetPaths.cfg");
  map.Rebuild();
  EXPECT_EQ(map.locations().at("Studio"), "s:\\studio");
  EXPECT_EQ(map.locations().count("Shared"), 0u);
}

// The trailing "\//" is trimmed from the cfg path before "\SimplePresets\<class>\<name>" is
// appended. An unknown location falls back to the host's Content folder.
TEST_F(Locations, PresetFoldersLieBelowTheLocation) {
  writeFile(folders.kind("Settings") / "SimplePresetPaths.cfg", "studio d:\\my presets\\//\n");
  map.Rebuild();
  const std::string below = "\\SimplePresets\\MasterHandler\\tessaline";
  EXPECT_EQ(map.PresetFolder("Studio", "MasterHandler", "tessaline"), "d:\\my presets" + below);
  EXPECT_EQ(map.PresetFolder("User", "MasterHandler", "tessaline"),
            folders.kind("Settings").string() + below);
  // A location the map does not know: the host's "Content" folder.
  EXPECT_EQ(map.PresetFolder("Elsewhere", "MasterHandler", "tessaline"),
            folders.kind("Content").string() + below);
}

// Without a folder a location must not become the root of the drive.
TEST_F(Locations, ALocationWithoutAFolderHasNoPresetFolder) {
  // With both host folders removed, User's path is empty and PresetFolder returns "" instead of a
  // path built on an empty folder.
  host::SceneServices::instance().folders().remove("Settings");
  host::SceneServices::instance().folders().remove("Content");
  map.Rebuild();
  EXPECT_EQ(map.locations().at("User"), "");
  EXPECT_EQ(map.PresetFolder("User", "MasterHandler", "tessaline"), "");
  EXPECT_EQ(map.PresetFolder("Elsewhere", "MasterHandler", "tessaline"), "");
}

#if !defined(_WIN32)
TEST_F(Locations, WithoutSharedDocumentsGlobalHasNoFolder) {
  // A missing documents folder leaves Global empty, and Rebuild does not create that folder.
  fs::remove_all(folders.root() / "Home" / "Documents");
  map.Rebuild();
  EXPECT_EQ(map.locations().at("Global"), "");
  EXPECT_FALSE(fs::exists(folders.root() / "Home" / "Documents"));
}
#endif

// A name as the user types it, and the file name it must become.
struct NameCase {
  const char *typed;
  const char *file;
};

class PresetFileNames : public ::testing::TestWithParam<NameCase> {};

// Whatever is typed names one file in the preset folder that every system
// can create and the scan will list.
TEST_P(PresetFileNames, StayInsideThePresetFolder) {
  const NameCase c = GetParam();
  const std::string file = tessaline::presetFileName(c.typed);
  EXPECT_EQ(file, c.file);
  // No result may hold a path separator or a drive colon, or start with a dot.
  EXPECT_EQ(file.find_first_of("\\/:"), std::string::npos);
  EXPECT_NE(file.front(), '.');
}

INSTANTIATE_TEST_SUITE_P(
    Table, PresetFileNames,
    ::testing::Values(NameCase{"Studio Look", "Studio Look.cfg"}, NameCase{"a/b:c", "a_b_c.cfg"},
                      NameCase{"\"%*+<>?|~", "_________.cfg"},
                      NameCase{"..\\..\\Windows\\evil", "_._.._Windows_evil.cfg"},
                      NameCase{"../up", "_._up.cfg"}, NameCase{"..", "_..cfg"},
                      NameCase{".hidden", "_hidden.cfg"}, NameCase{"tab\there\n", "tab_here_.cfg"},
                      NameCase{"con", "_con.cfg"}, NameCase{"Lpt1.old", "_Lpt1.old.cfg"},
                      NameCase{"nul ", "_nul .cfg"}, NameCase{"console", "console.cfg"},
                      NameCase{"com0", "com0.cfg"}, NameCase{"Dé jà", "Dé jà.cfg"}));

TEST(PresetFolderCreation, MakesEveryMissingFolderOnTheWayButNotTheFile) {
  PresetFolders folders;
  const fs::path existing = folders.kind("Content");
  tessaline::createFoldersFor(existing.string() + "\\SimplePresets/Owner\\\\name\\preset.cfg");
  EXPECT_TRUE(fs::is_directory(existing / "SimplePresets" / "Owner" / "name"));
  EXPECT_FALSE(fs::exists(existing / "SimplePresets" / "Owner" / "name" / "preset.cfg"));
}

// Editors on Windows start a UTF-8 file with a byte-order mark; it is not
// part of the first location's name.
TEST_F(Locations, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  // With the mark skipped, the first word sorts and title-cases as Studio, and the \r\n endings
  // are trimmed from both paths.
  writeFile(folders.kind("Settings") / "SimplePresetPaths.cfg",
            "\xEF\xBB\xBFstudio s:\\studio\r\nown s:\\own\r\n");
  map.Rebuild();
  EXPECT_EQ(names(map), (std::vector<std::string>{"Content", "Global", "Own", "Studio", "User"}));
  EXPECT_EQ(map.locations().at("Studio"), "s:\\studio");
}

// The menu rebuilds the map at every look: one warning, naming the file.
TEST_F(Locations, AnUnreadableCfgFileIsWarnedAboutOnce) {
  // A folder stands where the Content cfg file should be, so it cannot be read as a file. The
  // Settings cfg is still used. Two rebuilds give only one warning, whose second line is the path
  // written with backslashes.
  const fs::path cfg = folders.kind("Content") / "SimplePresetPaths.cfg";
  fs::create_directories(cfg);
  writeFile(folders.kind("Settings") / "SimplePresetPaths.cfg", "own s:\\own\n");
  map.Rebuild();
  map.Rebuild();
  EXPECT_EQ(map.locations().at("Own"), "s:\\own");
  const auto warnings = messages(host::MessageKind::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].line1, "Preset locations cannot be read from this file:");
  EXPECT_EQ(systemPath(*warnings[0].line2), cfg);
}

}  // namespace
