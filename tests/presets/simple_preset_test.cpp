// The "Presets" menu of an owner of settings, driven through the owner's
// panel as a user drives it, over real files in the host's folders.
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <host/messages.h>

#include "preset_fixture.h"
#include "presets/preset_file.h"
#include "test_owner.h"

namespace {

using host::Answer;
using host::MessageKind;
using host::panels::FormAnswer;
using host::panels::Value;
using host::panels::XPanelService;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Ids of the save form's name and Type controls. The delete form uses kPresetValue for its preset
// choice.
constexpr std::uint32_t kPresetValue = 0x800, kTypeValue = 0x801;
// Locations with no cfg file: Content, Global, User.
constexpr int kContent = 0, kUser = 2;
// The commands after n presets: n separator, n+1 save as preset, ...
constexpr int kSaveAsPreset = 1, kDeletePreset = 2, kLoadFromFile = 3, kSaveToFile = 4;

class PresetMenu : public ::testing::Test {
 protected:
  // The host is reset before install because install writes the folders into it; host words are
  // read after the lookup is set.
  void SetUp() override {
    host::Host::instance().reset();
    folders.install();
    plexa::setHostLookup(&host::globalLookup);
    plexa::readHostWords();
  }
  void TearDown() override { host::Host::instance().reset(); }

  static host::MessageLog &log() { return host::Host::instance().messages(); }
  static XPanelService &panels() { return XPanelService::instance(); }
  // The alert level controls whether saving over a preset or deleting one asks first.
  static void setAlertLevel(int level) {
    host::SceneServices::instance().interface().setAlertLevel(level);
  }
  fs::path presetPath(const char *kind, const std::string &file) const {
    return folders.presets(kind, kOwnerClass, kOwnerName) / file;
  }
  void writePreset(const char *kind, const std::string &file, const char *name, int value) const {
    writeFile(presetPath(kind, file), presetText(name, "Value " + std::to_string(value) + "\n"));
  }
  // Picks a command of the menu, after the presets it lists now.
  static void run(TestOwner &owner, int command) {
    // The preset count is read at each call, because every save or delete changes where the
    // commands sit.
    const int presets = static_cast<int>(owner.menu().size()) - 5;
    owner.pick(presets + command);
  }
  static void saveAs(TestOwner &owner, const std::string &name, int type) {
    // The answer is queued before the command, because the save form reads it while it is shown.
    panels().answerNextForm({{{kPresetValue, name}, {kTypeValue, type}}, true});
    run(owner, kSaveAsPreset);
  }
  static std::vector<std::string> lines(MessageKind kind) {
    std::vector<std::string> result;
    // A record without line1 counts as an empty string.
    for (const auto &record : messages(kind)) result.push_back(record.line1.value_or(""));
    return result;
  }

  PresetFolders folders;
};

// Builds the text a menu entry and a delete confirmation are expected to show, from a location, a
// width value and a name.
std::string shown(const char *location, int width, const char *name) {
  return std::string("[") + location + "]\x03(a:" + std::to_string(width) + ")" + name;
}

// Runs a full cycle on real files: an empty menu, a save into User (the Settings folder), the
// exact file text, the preset listed first, a load with one refresh, and a delete after Yes that
// leaves no file open.
TEST_F(PresetMenu, SaveListLoadAndDeleteOnRealFiles) {
  TestOwner owner;
  owner.start();
  EXPECT_THAT(owner.menu(), ElementsAre("---------------------------------",
                                        "\x03(c:Nc_HILIGHT)Save as Preset...",
                                        "\x03(c:Nc_HILIGHT)Delete Preset...",
                                        "\x03(c:Nc_HILIGHT)Load Settings from File...",
                                        "\x03(c:Nc_HILIGHT)Save Settings to File..."));

  owner.value = 7;
  saveAs(owner, "Studio Look", kUser);
  const fs::path file = presetPath("Settings", "Studio Look.cfg");
  ASSERT_TRUE(fs::exists(file));
  // The file holds the version, the name as typed, and the owner's settings indented inside the
  // Preset block.
  EXPECT_EQ(readFile(file), "Version i16:1\nName \"Studio Look\"\nPreset {\n  Value 7\n}\n");
  EXPECT_THAT(lines(MessageKind::Info), ElementsAre("Preset saved: Studio Look"));
  EXPECT_EQ(lastForm()->design().title, "Save Preset");

  const std::vector<std::string> menu = owner.menu();
  ASSERT_THAT(menu, SizeIs(6));
  EXPECT_EQ(menu[0], shown("User", 32, "Studio Look"));

  owner.value = 0;
  const int refreshes = owner.hostPanel().refreshes();
  // Index 0 is the only preset, and picking it loads 7 back into owner.value.
  owner.pick(0);
  EXPECT_EQ(owner.value, 7u);
  EXPECT_EQ(owner.hostPanel().refreshes(), refreshes + 1);
  EXPECT_EQ(lines(MessageKind::Info).back(), "Loaded Preset: Studio Look");

  // The delete form is answered with preset index 0, and the confirmation is scripted as Yes.
  panels().answerNextForm({{{kPresetValue, 0}}, true});
  log().script(Answer::Affirmative);
  run(owner, kDeletePreset);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(lastForm()->design().title, "Delete Preset");
  const auto asked = messages(MessageKind::YesNo);
  ASSERT_THAT(asked, SizeIs(1));
  EXPECT_EQ(asked[0].title, "Delete Preset");
  EXPECT_EQ(asked[0].line1, "Are you sure you want to delete the preset?");
  EXPECT_EQ(asked[0].line2, shown("User", 32, "Studio Look"));
  EXPECT_THAT(owner.menu(), SizeIs(5));
  // Every file opened during the cycle has been closed again.
  EXPECT_EQ(host::SceneServices::instance().fileIo().openCount(), 0u);
}

// The form starts on "none" and Global; the preset name offers the presets,
// "Type" the locations; the delete form offers the presets' display texts.
TEST_F(PresetMenu, TheFormsOfferPresetsAndLocations) {
  // Alpha goes into Content and Beta into Settings, which is User.
  writePreset("Content", "a.cfg", "Alpha", 1);
  writePreset("Settings", "b.cfg", "Beta", 2);
  TestOwner owner;
  owner.start();
  // With no queued answer the form is cancelled, so nothing is saved and the form is destroyed
  // afterwards.
  run(owner, kSaveAsPreset);  // nobody answers: the user cancels
  host::panels::XPanel *form = lastForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->value(kPresetValue), Value(std::string("none")));
  // Type starts at index 1, Global, out of Content, Global, User.
  EXPECT_EQ(form->value(kTypeValue), Value(1));
  EXPECT_THAT(form->choices(kTypeValue), ElementsAre("Content", "Global", "User"));
  // Presets are offered by name, Content's before User's.
  EXPECT_THAT(form->choices(kPresetValue), ElementsAre("Alpha", "Beta"));
  EXPECT_TRUE(form->destroyed());

  // The delete form lists while it is shown; a pick past the list cannot be
  // made, so a pick of the second entry shows which texts it held.
  panels().answerNextForm({{{kPresetValue, 1}}, true});
  // Index 1 picks Beta, shown under User; the scripted No keeps its file.
  log().script(Answer::Negative);
  run(owner, kDeletePreset);
  ASSERT_THAT(messages(MessageKind::YesNo), SizeIs(1));
  EXPECT_EQ(messages(MessageKind::YesNo)[0].line2, shown("User", 56, "Beta"));
  EXPECT_TRUE(fs::exists(presetPath("Settings", "b.cfg")));                      // answered No
  EXPECT_THAT(lastForm()->choices(kPresetValue), ElementsAre("Alpha", "Beta"));  // closed again
}

TEST_F(PresetMenu, ATypedNameIsStoredAsOneFileInThePresetFolder) {
  TestOwner owner;
  owner.start();
  // Each typed name is saved to Content. The files get the cleaned names checked below, while the
  // menu still shows the names as typed.
  for (const char *typed : {"a/b:c", "..\\..\\escape", "con"}) saveAs(owner, typed, kContent);
  std::vector<std::string> files;
  for (const auto &entry :
       fs::directory_iterator(folders.presets("Content", kOwnerClass, kOwnerName))) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_THAT(files, ElementsAre("_._.._escape.cfg", "_con.cfg", "a_b_c.cfg"));
  // The names themselves are kept as typed.
  const auto menu = owner.menu();
  // The last five entries are the fixed commands, so only the presets before them are compared, in
  // any order.
  EXPECT_THAT(std::vector<std::string>(menu.begin(), menu.end() - 5),
              ::testing::UnorderedElementsAre(shown("Content", 56, "a/b:c"),
                                              shown("Content", 56, "..\\..\\escape"),
                                              shown("Content", 56, "con")));
}

// One Save as Preset command uses all four queued answers in turn: after each refusal the form is
// shown again, until a save succeeds.
TEST_F(PresetMenu, AnEmptyOrLongNameOrALocationWithoutFolderIsRefusedAndTheFormShownAgain) {
  host::SceneServices::instance().folders().remove("Settings");
  TestOwner owner;
  owner.start();
  // The first answer, an empty name, is refused. The second, a 1024-character name, is refused
  // with the text-length error.
  panels().answerNextForm({{{kPresetValue, std::string()}}, true});
  // A name longer than a preset file gives back whole.
  panels().answerNextForm({{{kPresetValue, std::string(1024, 'L')}}, true});
  // Look in User is refused because Settings was removed above, which leaves User without a
  // folder.
  panels().answerNextForm({{{kPresetValue, std::string("Look")}, {kTypeValue, kUser}}, true});
  // Only Type changes, to Content; the name Look is kept from the previous round, and the save
  // succeeds.
  panels().answerNextForm({{{kTypeValue, kContent}}, true});
  run(owner, kSaveAsPreset);
  EXPECT_THAT(lines(MessageKind::Error),
              ElementsAre("Error saving Preset: the preset needs a name",
                          "tessaline: text too long to be saved",
                          "Error saving Preset: this location has no folder"));
  EXPECT_TRUE(fs::exists(presetPath("Content", "Look.cfg")));
  // All four answers were used, so the form was shown four times.
  EXPECT_EQ(panels().pendingFormAnswers(), 0u);
}

// One answer to the overwrite question and what should follow from it.
struct Overwrite {
  const char *name;
  Answer answer;
  int valueAfter;       // in the existing preset
  bool savedElsewhere;  // No: the form again, answered with another name
};

class OverwritingAPreset : public PresetMenu, public ::testing::WithParamInterface<Overwrite> {};

// Look.cfg holds Value 1 and the owner holds 2; saving as Look in Content asks Yes/No/Cancel and
// shows the file path. Yes overwrites the file. No shows the form again, answered with Other while
// Type stays Content. Cancel saves nothing.
TEST_P(OverwritingAPreset, AsksFirst) {
  const Overwrite c = GetParam();
  writePreset("Content", "Look.cfg", "Look", 1);
  TestOwner owner;
  owner.start();
  owner.value = 2;
  log().script(c.answer);
  panels().answerNextForm({{{kPresetValue, std::string("Look")}, {kTypeValue, kContent}}, true});
  // This second answer is used only when the overwrite question is answered No.
  panels().answerNextForm({{{kPresetValue, std::string("Other")}}, true});
  run(owner, kSaveAsPreset);

  const auto asked = messages(MessageKind::YesNoCancel);
  ASSERT_THAT(asked, SizeIs(1));
  EXPECT_EQ(asked[0].title, "Save Preset");
  EXPECT_EQ(asked[0].line1, "Are you sure you want to overwrite preset?");
  // The question's second line is the file's path written with backslashes.
  EXPECT_EQ(systemPath(*asked[0].line2), presetPath("Content", "Look.cfg"));
  EXPECT_THAT(readFile(presetPath("Content", "Look.cfg")),
              ::testing::HasSubstr("Value " + std::to_string(c.valueAfter)));
  EXPECT_EQ(fs::exists(presetPath("Content", "Other.cfg")), c.savedElsewhere);
  if (c.savedElsewhere) {
    EXPECT_EQ(lastForm()->value(kPresetValue), Value(std::string("Other")));
    EXPECT_EQ(lastForm()->value(kTypeValue), Value(kContent));  // kept from the first round
  }
}

// Each case's test name is taken from its name field.
INSTANTIATE_TEST_SUITE_P(Answers, OverwritingAPreset,
                         ::testing::Values(Overwrite{"Yes", Answer::Affirmative, 2, false},
                                           Overwrite{"No", Answer::Negative, 1, true},
                                           Overwrite{"Cancel", Answer::Cancel, 1, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// At expert alert level both the overwrite and the delete go ahead with no question.
TEST_F(PresetMenu, AtAlertLevelExpertNothingIsAsked) {
  setAlertLevel(LWALERT_EXPERT);
  writePreset("Content", "Look.cfg", "Look", 1);
  TestOwner owner;
  owner.start();
  owner.value = 2;
  saveAs(owner, "Look", kContent);
  EXPECT_THAT(readFile(presetPath("Content", "Look.cfg")), ::testing::HasSubstr("Value 2"));

  panels().answerNextForm({{{kPresetValue, 0}}, true});
  run(owner, kDeletePreset);
  EXPECT_FALSE(fs::exists(presetPath("Content", "Look.cfg")));
  EXPECT_THAT(messages(MessageKind::YesNo), IsEmpty());
  EXPECT_THAT(messages(MessageKind::YesNoCancel), IsEmpty());
}

// The count is read and the command sent straight to presets, so the menu is not listed again
// after the file is removed. The delete then fails, and an error names the path.
TEST_F(PresetMenu, AFileThatCannotBeDeletedIsReported) {
  setAlertLevel(LWALERT_EXPERT);
  writePreset("Content", "Look.cfg", "Look", 1);
  TestOwner owner;
  owner.start();
  // Makes the host panel first, since commands sent before a panel exists are ignored.
  owner.hostPanel();
  // The menu is open when someone else removes the file.
  const int presets = owner.presets.count() - 5;
  fs::remove(presetPath("Content", "Look.cfg"));
  panels().answerNextForm({{{kPresetValue, 0}}, true});
  owner.presets.command(kMenu, presets + kDeletePreset);
  const auto errors = messages(MessageKind::Error);
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_EQ(errors[0].line1, "Error Deleting file:");
  EXPECT_EQ(systemPath(*errors[0].line2), presetPath("Content", "Look.cfg"));
}

// Listed: files with a Preset block, whatever their extension, named by their Name block or else
// by the file name without its last extension (plain.v2.cfg gives plain.v2). Not listed: a
// dot-file, a file without a Preset block, an unterminated name, plain text, and a folder named
// .cfg. No file is left open.
TEST_F(PresetMenu, OnlyFilesWithAPresetBlockAreListed) {
  const fs::path folder = folders.presets("Content", kOwnerClass, kOwnerName);
  writePreset("Content", "named.cfg", "Named", 1);
  writePreset("Content", "plain.v2.cfg", nullptr, 2);  // no name: the file's
  writePreset("Content", "any.txt", "Any Extension", 3);
  writePreset("Content", ".hidden.cfg", "Hidden", 4);
  writeFile(folder / "settings.cfg", "Version i16:1\nName \"No Preset\"\n");
  writeFile(folder / "broken.cfg", "Name \"Broken\n");
  writeFile(folder / "notes.cfg", "just some text\n");
  fs::create_directories(folder / "folder.cfg");
  TestOwner owner;
  owner.start();
  const auto menu = owner.menu();
  EXPECT_THAT(std::vector<std::string>(menu.begin(), menu.end() - 5),
              ::testing::UnorderedElementsAre(shown("Content", 56, "Named"),
                                              shown("Content", 56, "plain.v2"),
                                              shown("Content", 56, "Any Extension")));
  EXPECT_EQ(host::SceneServices::instance().fileIo().openCount(), 0u);
}

// Install's cfg adds an Archive location, which sorts before User, so its preset comes first. 7 is
// 2 presets plus 5 commands.
TEST_F(PresetMenu, PresetsAreListedByLocationInMapOrder) {
  writeFile(folders.kind("Install") / "SimplePresetPaths.cfg",
            "archive " + (folders.root() / "Archive").string() + "\n");
  writeFile(folders.root() / "Archive" / "SimplePresets" / kOwnerClass / kOwnerName / "old.cfg",
            presetText("Old", "Value 9\n"));
  writePreset("Settings", "mine.cfg", "Mine", 1);
  TestOwner owner;
  owner.start();
  const auto menu = owner.menu();
  ASSERT_THAT(menu, SizeIs(7));
  EXPECT_EQ(menu[0], shown("Archive", 56, "Old"));
  EXPECT_EQ(menu[1], shown("User", 56, "Mine"));
  owner.pick(0);
  EXPECT_EQ(owner.value, 9u);
}

// A file picked by request loads with an info message and one refresh. The request's title, type
// and filter are checked too.
TEST_F(PresetMenu, LoadSettingsFromAnyFile) {
  auto &requests = host::SceneServices::instance().fileRequests();
  const fs::path elsewhere = folders.root() / "elsewhere.cfg";
  writeFile(elsewhere, presetText("Elsewhere", "Value 5\n"));
  const fs::path notAPreset = folders.root() / "scene.cfg";
  writeFile(notAPreset, "Version i16:1\n");
  TestOwner owner;
  owner.start();
  const int refreshes = owner.hostPanel().refreshes();

  requests.choose(elsewhere.string());
  run(owner, kLoadFromFile);
  EXPECT_EQ(owner.value, 5u);
  EXPECT_EQ(lines(MessageKind::Info).back(), "Loaded Preset: Elsewhere");
  EXPECT_EQ(owner.hostPanel().refreshes(), refreshes + 1);
  const auto made = requests.records().back();
  EXPECT_EQ(made.title, "Load Settings");
  EXPECT_EQ(made.reqType, FREQ_LOAD);
  EXPECT_EQ(made.fileType, "Settings|*.cfg");

  // Nothing loaded is never reported as loaded.
  requests.choose(notAPreset.string());
  // A file without a Preset block is reported as an error rather than as loaded.
  run(owner, kLoadFromFile);
  EXPECT_THAT(lines(MessageKind::Error),
              ElementsAre("Error loading Preset: the file holds no preset"));
  // A file that cannot be opened, and a cancelled request: nothing at all.
  requests.choose((folders.root() / "missing.cfg").string());
  // A missing file and a cancelled request add no message, so there is still one error and one
  // info.
  run(owner, kLoadFromFile);
  requests.cancel();
  run(owner, kLoadFromFile);
  EXPECT_EQ(owner.value, 5u);
  EXPECT_THAT(messages(MessageKind::Error), SizeIs(1));
  EXPECT_THAT(messages(MessageKind::Info), SizeIs(1));
}

TEST_F(PresetMenu, SaveSettingsToAnyFile) {
  auto &requests = host::SceneServices::instance().fileRequests();
  const fs::path target = folders.root() / "out.cfg";
  writeFile(target, "old");
  TestOwner owner;
  owner.start();
  owner.value = 4;

  // No: the request again, which the user cancels: nothing is written.
  requests.choose(target.string());
  // Two choices are queued: the target, then a cancel for the request shown again after No.
  requests.cancel();
  log().script(Answer::Negative);
  run(owner, kSaveToFile);
  EXPECT_EQ(readFile(target), "old");
  // Two requests were made: the first one and the repeat after No.
  EXPECT_THAT(requests.records(), SizeIs(2));
  EXPECT_THAT(messages(MessageKind::YesNoCancel), SizeIs(1));
  EXPECT_THAT(messages(MessageKind::Info), IsEmpty());

  requests.choose(target.string());
  log().script(Answer::Affirmative);
  // The answer Yes overwrites the file with Value 4, and, per the check below, its Name is set to
  // the full path.
  run(owner, kSaveToFile);
  // Named by its path.
  EXPECT_EQ(tessaline::PresetFile(target.string()).ReadName(), target.string());
  EXPECT_THAT(readFile(target), ::testing::HasSubstr("Value 4"));
  EXPECT_THAT(lines(MessageKind::Info), ElementsAre("Saved Preset As: " + target.string()));
  EXPECT_EQ(requests.records().back().title, "Save Settings");
  EXPECT_EQ(requests.records().back().reqType, FREQ_SAVE);

  // A file that cannot be written is reported, not announced as saved.
  requests.choose((folders.root() / "no such folder" / "out.cfg").string());
  // The folder does not exist, so writing fails with an error and no info is added.
  run(owner, kSaveToFile);
  EXPECT_THAT(lines(MessageKind::Error),
              ElementsAre("Error saving Preset: the file cannot be written"));
  EXPECT_THAT(messages(MessageKind::Info), SizeIs(1));
}

// The first "default" in scan order wins: locations in map order, so
// Content's before User's.
TEST_F(PresetMenu, TheOwnerStartsWithTheFirstDefaultPresetQuietly) {
  // "default" and "Studio DEFAULT" both match regardless of case. Content comes first in the map,
  // so z.cfg wins over Settings' a.cfg, giving 2 with no message.
  writePreset("Settings", "a.cfg", "default", 1);
  writePreset("Content", "z.cfg", "Studio DEFAULT", 2);
  writePreset("Content", "b.cfg", "Plain", 3);
  TestOwner owner;
  owner.start();
  EXPECT_EQ(owner.value, 2u);
  EXPECT_THAT(log().records(), IsEmpty());
}

// With no default preset, start() keeps the value set before it.
TEST_F(PresetMenu, WithoutADefaultPresetTheOwnerKeepsItsSettings) {
  writePreset("Content", "b.cfg", "Plain", 3);
  TestOwner owner;
  owner.value = 11;
  owner.start();
  EXPECT_EQ(owner.value, 11u);
  EXPECT_THAT(log().records(), IsEmpty());
}

// The Fail line makes the owner's load fail with "broken settings". The error appears at start and
// again when the preset is picked from the menu, and no info follows.
TEST_F(PresetMenu, TheOwnersLoadErrorIsShownEvenForTheDefault) {
  writeFile(presetPath("Content", "d.cfg"), presetText("My Default Look", "Fail\n"));
  TestOwner owner;
  owner.start();
  EXPECT_THAT(lines(MessageKind::Error), ElementsAre("Error loading Preset: broken settings"));
  owner.menu();
  owner.pick(0);
  EXPECT_THAT(lines(MessageKind::Error), SizeIs(2));
  EXPECT_THAT(messages(MessageKind::Info), IsEmpty());
}

// Before hostPanel a menu command does nothing, and a command for another control id does nothing;
// only kMenu after the panel loads. Names out of range are empty.
TEST_F(PresetMenu, CommandsOfAnotherControlOrBeforeThePanelAreIgnored) {
  writePreset("Content", "a.cfg", "Alpha", 6);
  TestOwner owner;
  owner.start();
  owner.presets.count();
  owner.presets.command(kMenu, 0);  // no panel given yet
  EXPECT_EQ(owner.value, 0u);
  owner.hostPanel();
  owner.presets.command(kMenu + 1, 0);
  EXPECT_EQ(owner.value, 0u);
  owner.presets.command(kMenu, 0);
  EXPECT_EQ(owner.value, 6u);
  EXPECT_STREQ(owner.presets.name(6), "");
  EXPECT_STREQ(owner.presets.name(-1), "");
}

// A damaged file changes nothing and says so, naming the file; the host's
// reader keeps the line and the fault for whoever shows file activity.
struct DamagedFile {
  const char *what;
  const char *text;
  const char *block;  // where the module says the file broke off
  const char *fault;  // the host's reader: "<line>: <what>"
};

class DamagedPresets : public PresetMenu, public ::testing::WithParamInterface<DamagedFile> {};

// The damaged file is loaded by request. The owner keeps 1, one error names the block and the
// file, the host reader's last record ends with the line and the fault, and no file stays open.
TEST_P(DamagedPresets, ApplyNothingAndReportTheFile) {
  const fs::path file = folders.root() / "damaged.cfg";
  writeFile(file, GetParam().text);
  TestOwner owner;
  owner.start();
  owner.value = 1;
  host::SceneServices::instance().fileRequests().choose(file.string());
  run(owner, kLoadFromFile);
  EXPECT_EQ(owner.value, 1u);
  EXPECT_THAT(messages(MessageKind::Info), IsEmpty());
  const auto errors = messages(MessageKind::Error);
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_EQ(errors[0].line1, std::string("Error loading Preset: the file is damaged in its \"") +
                                 GetParam().block + "\" block, nothing was loaded");
  EXPECT_EQ(errors[0].line2, file.string());
  const auto read = host::SceneServices::instance().fileIo().records();
  ASSERT_FALSE(read.empty());
  EXPECT_THAT(read.back().error, ::testing::EndsWith(GetParam().fault));
  EXPECT_EQ(host::SceneServices::instance().fileIo().openCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedPresets,
    ::testing::Values(
        DamagedFile{"UnclosedPreset", "Version i16:1\nName \"Cut\"\nPreset {\n  Value 5\n",
                    "Preset",
                    ":5: expected '}' to close block 'Preset' opened on line 3, found the end of "
                    "the input"},
        DamagedFile{"UnterminatedStringAfterTheValues",
                    "Version i16:1\nName \"Cut\"\nPreset {\n  Value 5\n  Note \"half\n}\n",
                    "Preset",
                    ":5: unterminated string (expected a closing '\"' before the end of the line)"},
        DamagedFile{"UnterminatedName", "Version i16:1\nName \"Cut\nPreset {\n  Value 5\n}\n",
                    "Name",
                    ":2: unterminated string (expected a closing '\"' before the end of the line)"},
        DamagedFile{
            "DamageAfterThePreset", "Version i16:1\nPreset {\n  Value 5\n}\nName \"Late\n", "Name",
            ":5: unterminated string (expected a closing '\"' before the end of the line)"}),
    [](const auto &info) { return std::string(info.param.what); });

// Every new owner looks for the default preset: a damaged one is reported
// once, applied never, and loaded again once it is repaired.
TEST_F(PresetMenu, ADamagedDefaultIsReportedOnceAndNeverApplied) {
  // Two owners each look for the damaged default, yet only one error is shown. Once the file is
  // rewritten, a new owner loads 8 and no further error appears.
  const fs::path file = presetPath("Content", "default.cfg");
  writeFile(file, "Version i16:1\nName \"Studio Default\"\nPreset {\n  Value 5\n");
  {
    TestOwner first, second;
    first.start();
    second.start();
    EXPECT_EQ(first.value, 0u);
    EXPECT_EQ(second.value, 0u);
    EXPECT_THAT(lines(MessageKind::Error),
                ElementsAre("Error loading Preset: the file is damaged in its \"Preset\" block, "
                            "nothing was loaded"));
    // Still in the menu, so that the user can find and repair or delete it.
    EXPECT_EQ(first.menu()[0], shown("Content", 56, "Studio Default"));
  }
  writePreset("Content", "default.cfg", "Studio Default", 8);
  TestOwner repaired;
  repaired.start();
  EXPECT_EQ(repaired.value, 8u);
  EXPECT_THAT(messages(MessageKind::Error), SizeIs(1));
}

// The menu takes the blocks in the order found, and so does loading.
TEST_F(PresetMenu, ALateNameBlockNamesThePresetInTheMenuAndWhenLoaded) {
  // A Name block placed after the Preset block still names the preset.
  writeFile(presetPath("Content", "late.cfg"),
            "Version i16:1\nPreset {\n  Value 3\n}\nName \"Late\"\n");
  TestOwner owner;
  owner.start();
  const auto menu = owner.menu();
  ASSERT_THAT(menu, SizeIs(6));
  EXPECT_EQ(menu[0], shown("Content", 56, "Late"));
  owner.pick(0);
  EXPECT_EQ(owner.value, 3u);
  EXPECT_THAT(lines(MessageKind::Info), ElementsAre("Loaded Preset: Late"));
}

// The host's Content and Settings folders are often one folder: its presets
// are listed once, under the first location in map order.
TEST_F(PresetMenu, AFolderOfTwoLocationsIsListedOnce) {
  // Settings points at Content with a trailing slash. The two are recognised as one folder, listed
  // once under Content.
  host::SceneServices::instance().folders().set("Settings", folders.kind("Content").string() + "/");
  writePreset("Content", "a.cfg", "Alpha", 6);
  TestOwner owner;
  owner.start();
  const auto menu = owner.menu();
  ASSERT_THAT(menu, SizeIs(6));
  EXPECT_EQ(menu[0], shown("Content", 56, "Alpha"));
}

#if !defined(_WIN32)
// Opening a pipe blocks until someone writes to it: the menu must not.
TEST_F(PresetMenu, APipeInAPresetFolderIsSkippedWithoutOpeningIt) {
  // A FIFO named .cfg is skipped by the scan. When it is chosen for loading, it never appears in
  // the host's file records, so it was never opened.
  writePreset("Content", "a.cfg", "Alpha", 6);
  const fs::path pipe = presetPath("Content", "pipe.cfg");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  TestOwner owner;
  owner.start();
  const auto menu = owner.menu();
  ASSERT_THAT(menu, SizeIs(6));
  EXPECT_EQ(menu[0], shown("Content", 56, "Alpha"));
  // Chosen by hand, it is not opened either.
  host::SceneServices::instance().fileRequests().choose(pipe.string());
  run(owner, kLoadFromFile);
  EXPECT_EQ(owner.value, 0u);
  for (const auto &record : host::SceneServices::instance().fileIo().records()) {
    EXPECT_NE(record.path, pipe.string());
  }
}
#endif

}  // namespace
