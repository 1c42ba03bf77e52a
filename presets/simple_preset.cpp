/*
 * Builds a panel's Presets pop-up menu and carries out its rows. count rescans every location's
 * preset folder into collection_ and reports the presets followed by five command rows. name and
 * command index that same list, so they see the entries of the latest count. A preset row goes
 * through Load, which reads the file into the owner through PresetFile and reports the outcome.
 * Command rows open a form or a file dialog and write through write; setOwner quietly applies the
 * first preset whose name contains "default".
 */
#include "presets/simple_preset.h"

#include <set>
#include <vector>

#include "plexa/file_system.h"
#include "plexa/interface_info.h"
#include "plexa/message.h"
#include "plexa/paths.h"
#include "plexa/stored_text.h"
#include "presets/modal_form.h"
#include "presets/path_map.h"
#include "presets/preset_file.h"
#include "presets/preset_file_name.h"

namespace tessaline {

namespace {
enum : std::uint32_t { kPresetValue = 0x800, kTypeValue = 0x801 };

const LWXPanelControl kSaveControls[] = {
    {kPresetValue, "Preset", "sPresetText"},
    {kTypeValue, "Type", "iPopChoice"},
    {0, nullptr, nullptr},
};
const LWXPanelDataDesc kSaveData[] = {
    {kPresetValue, "Preset", "string"},
    {kTypeValue, "Type", "integer"},
    {0, nullptr, nullptr},
};
const LWXPanelControl kDeleteControls[] = {
    {kPresetValue, "Preset", "iPopChoice"},
    {0, nullptr, nullptr},
};
const LWXPanelDataDesc kDeleteData[] = {
    {kPresetValue, "Preset", "integer"},
    {0, nullptr, nullptr},
};

// After the presets; "\x03" starts the host's markup (highlighted text).
const char *const kCommandNames[] = {
    "---------------------------------",          "\x03(c:Nc_HILIGHT)Save as Preset...",
    "\x03(c:Nc_HILIGHT)Delete Preset...",         "\x03(c:Nc_HILIGHT)Load Settings from File...",
    "\x03(c:Nc_HILIGHT)Save Settings to File...",
};
// Must equal the number of kCommandNames entries, whose order matches the Command enum: the
// separator is at offset 0.
constexpr int kCommandCount = 5;

constexpr const char *kSaveTitle = "Save Preset";
constexpr const char *kOverwrite = "Are you sure you want to overwrite preset?";
// Answers of the host's questions.
constexpr int kCancel = 0, kNo = 1;

// Users who chose the expert alert level are not asked.
bool confirming() {
  return plexa::InterfaceInfo().wantsConfirmation();
}

// Lowercases ASCII letters only and matches anywhere in the name, so "My Default" and "DEFAULTS"
// both count.
bool namesDefault(const std::string &name) {
  std::string lower = name;
  for (char &c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.find("default") != std::string::npos;
}
}  // namespace

SimplePreset::SimplePreset(std::string ownerName, std::string ownerClass)
    : ownerName_(std::move(ownerName)), ownerClass_(std::move(ownerClass)) {
  // Builds the location list so that PresetFolder and scanLocations work before the first count.
  presetPaths().Rebuild();
}

void SimplePreset::setOwner(PresetHandler *owner) {
  owner_ = owner;
  // Setting an owner clears and rescans the collection as a side effect.
  loadDefault();
}

void SimplePreset::setPanel(std::uint32_t controlId, const plexa::XPanel *panel) {
  controlId_ = controlId;
  panel_ = panel;
}

std::string SimplePreset::PresetFolder(const std::string &location) const {
  return presetPaths().PresetFolder(location, ownerClass_, ownerName_);
}

void SimplePreset::scanLocations() {
  // Two locations may be one folder (the host's Content and Settings
  // folders often are): its presets are listed once, under the first.
  std::vector<std::string> scanned;
  for (const auto &location : presetPaths().locations()) {
    const std::string folder = PresetFolder(location.first);
    bool seen = false;
    // Compares the folder with every folder already kept, through sameFolder rather than string
    // equality.
    for (const std::string &earlier : scanned) seen = seen || plexa::sameFolder(earlier, folder);
    if (seen) continue;
    scanned.push_back(folder);
    collection_.AddFolder(location.first, folder);
  }
}

// Only the first matching entry in collection order is considered; a later default is never tried,
// even when the first is damaged.
void SimplePreset::loadDefault() {
  collection_.clear();
  scanLocations();
  for (const PresetEntry &entry : collection_.entries()) {
    if (!namesDefault(entry.name)) continue;
    // Every new owner looks for the default: a damaged one is reported the
    // first time only, and applied never.
    static std::set<std::string> reported;
    // A damaged default still reaches Load on its first report so that its error shows. The static
    // set then makes later owners return early. A path that reads cleanly again is dropped from
    // the set, so a new damage is reported again.
    if (PresetFile(entry.path).Read().damage) {
      if (!reported.insert(entry.path).second) return;
    } else {
      reported.erase(entry.path);
    }
    Load(std::string(entry.path), true);
    return;
  }
}

int SimplePreset::count() {
  presetPaths().Rebuild();
  collection_.clear();
  PresetCollection::resetColumnWidth();
  scanLocations();
  // Example: 3 presets give 8 rows, with presets at 0–2, the separator at 3 and the commands at
  // 4–7.
  return collection_.count() + kCommandCount;
}

const char *SimplePreset::name(int index) {
  const int presets = collection_.count();
  if (index >= 0 && index < presets) {
    return collection_.entries()[static_cast<std::size_t>(index)].DisplayText().c_str();
  }
  // With 3 presets, index 3 gives kCommandNames[0], the separator line.
  if (index >= presets && index < presets + kCommandCount) return kCommandNames[index - presets];
  return "";
}

void SimplePreset::command(std::uint32_t controlId, int index) {
  // Ignores other controls, calls made before setPanel (controlId_ still 0) and negative rows.
  if (controlId_ == 0 || controlId != controlId_ || index < 0) return;
  const int presets = collection_.count();
  if (index < presets) {
    Load(std::string(collection_.entries()[static_cast<std::size_t>(index)].path), false);
    // Refreshes so that the panel shows the values just loaded.
    refreshPanel();
    return;
  }
  // With 3 presets, index 5 gives offset 2, kDeletePreset. Offset 0, the separator, falls through
  // to default and does nothing.
  switch (index - presets) {
    case kSaveAsPreset:
      saveAsPreset();
      break;
    case kDeletePreset:
      deletePreset();
      break;
    case kLoadFromFile:
      loadFromFile();
      break;
    case kSaveToFile:
      saveToFile();
      break;
    default:
      break;
  }
}

void SimplePreset::Load(const std::string &path, bool quiet) {
  if (!owner_) return;
  const PresetFile::Loaded loaded = PresetFile(path).Load(*owner_);
  // A file that cannot be opened ends the load with no message at all.
  if (!loaded.opened) return;
  plexa::LWMessage message;
  if (loaded.damage) {
    // The host's reader knows the line; the module only where it broke off.
    const std::string where =
        loaded.damage->empty() ? std::string() : " in its \"" + *loaded.damage + "\" block";
    message.error(
        ("Error loading Preset: the file is damaged" + where + ", nothing was loaded").c_str(),
        path.c_str());
  } else if (loaded.error) {
    message.error(("Error loading Preset: " + *loaded.error).c_str());
  } else if (!loaded.hadPreset) {
    // Nothing was loaded: saying otherwise would leave the user believing
    // the settings came from the file.
    message.error("Error loading Preset: the file holds no preset", path.c_str());
  } else if (!quiet) {
    message.info(("Loaded Preset: " + loaded.name).c_str());
  }
}

bool SimplePreset::write(const std::string &path, const std::string &name) {
  // Dereferences owner_, so callers check it first.
  if (PresetFile(path).Save(name, *owner_)) return true;
  plexa::LWMessage().error("Error saving Preset: the file cannot be written", path.c_str());
  return false;
}

void SimplePreset::saveAsPreset() {
  if (!owner_) return;
  ModalForm form(kSaveTitle, kSaveControls, kSaveData);
  form.setChoices(kPresetValue, collection_);
  form.setChoices(kTypeValue, presetPaths());
  form.setText(kPresetValue, "none");
  form.setInteger(kTypeValue, 1);
  plexa::LWMessage message;
  // Each round shows the form with the values last entered.
  while (form.post()) {
    const std::string name = form.text(kPresetValue);
    const std::string location = presetPaths().name(form.integer(kTypeValue));
    const std::string folder = PresetFolder(location);
    if (name.empty()) {
      message.error("Error saving Preset: the preset needs a name");
      continue;
    }
    // When acceptStoredText refuses the name, the form is shown again with no message from this
    // loop.
    if (!plexa::acceptStoredText(name, "Preset", PresetFile::kNameBuffer)) continue;
    if (folder.empty()) {
      message.error("Error saving Preset: this location has no folder", location.c_str());
      continue;
    }
    const std::string path = folder + "\\" + presetFileName(name);
    // When confirming is false, an existing file is overwritten without asking. The answer No
    // shows the form again.
    if (plexa::FileExists(path) && confirming()) {
      const int answer = message.yesNoCancel(kSaveTitle, kOverwrite, path.c_str());
      if (answer == kCancel) return;
      if (answer == kNo) continue;
    }
    createFoldersFor(path);
    if (write(path, name)) message.info(("Preset saved: " + name).c_str());
    return;
  }
}

void SimplePreset::deletePreset() {
  ModalForm form("Delete Preset", kDeleteControls, kDeleteData);
  form.setChoices(kPresetValue, collection_);
  form.setInteger(kPresetValue, 0);
  // The flag is true only while the delete form is posted.
  collection_.setDeleteDialogOpen(true);
  const bool confirmed = form.post();
  collection_.setDeleteDialogOpen(false);
  const int index = form.integer(kPresetValue);
  // The index is read even after a cancel, so both checks are needed before indexing.
  if (!confirmed || index < 0 || index >= collection_.count()) return;
  PresetEntry entry = collection_.entries()[static_cast<std::size_t>(index)];
  plexa::LWMessage message;
  if (plexa::FileExists(entry.path) && confirming()) {
    const char *question = "Are you sure you want to delete the preset?";
    // yesNo answers 0 for No, which keeps the file.
    if (message.yesNo("Delete Preset", question, entry.DisplayText().c_str()) == 0) return;
  }
  // The collection is not rescanned here; the next count drops the removed entry.
  if (!plexa::removeFile(entry.path)) message.error("Error Deleting file:", entry.path.c_str());
}

void SimplePreset::loadFromFile() {
  if (!loadRequest_.Request()) return;
  // Loads nothing when Request returns false.
  Load(loadRequest_.fullName(), false);
  refreshPanel();
}

void SimplePreset::saveToFile() {
  if (!owner_) return;
  plexa::LWMessage message;
  while (saveRequest_.Request()) {
    const std::string path = saveRequest_.fullName();
    if (plexa::FileExists(path) && confirming()) {
      const int answer = message.yesNoCancel(kSaveTitle, kOverwrite, path.c_str());
      if (answer == kCancel) return;
      if (answer == kNo) continue;
    }
    // The whole path serves as the preset's name.
    if (write(path, path)) message.info(("Saved Preset As: " + path).c_str());
    return;
  }
}

void SimplePreset::refreshPanel() const {
  // Without a panel from setPanel, nothing is refreshed.
  if (panel_) panel_->refresh();
}

}  // namespace tessaline
