#ifndef TESSALINE_PRESETS_SIMPLE_PRESET_H
#define TESSALINE_PRESETS_SIMPLE_PRESET_H

// The Presets menu of a panel.

#include <cstdint>
#include <string>

#include "plexa/files.h"
#include "plexa/popup.h"
#include "plexa/xpanel.h"
#include "presets/preset_collection.h"
#include "presets/preset_handler.h"

namespace tessaline {

// The "Presets" menu of a panel that owns settings: the presets found in
// every location, then commands to save the settings as a preset, delete
// one, and load or save settings from and to any file.
class SimplePreset : public plexa::PopUpCallback {
 public:
  // `ownerClass` and `ownerName` name the presets' folder in each location
  // (...\SimplePresets\MasterHandler\tessaline).
  SimplePreset(std::string ownerName, std::string ownerClass);
  SimplePreset(const SimplePreset &) = delete;
  SimplePreset &operator=(const SimplePreset &) = delete;

  // Takes the owner and quietly loads its first preset named "...default...".
  void setOwner(PresetHandler *owner);
  // The menu's control and the panel to refresh after a load.
  void setPanel(std::uint32_t controlId, const plexa::XPanel *panel);

  // Scans the locations; the presets, a separator and four commands.
  int count() override;
  const char *name(int index) override;
  void command(std::uint32_t controlId, int index) override;

  // Loads a preset file into the owner and says how it went, unless quiet
  // (errors are always shown).
  void Load(const std::string &path, bool quiet);
  // The owner's preset folder in a location; empty when it has none.
  std::string PresetFolder(const std::string &location) const;

  const PresetCollection &collection() const { return collection_; }

 private:
  enum Command { kSeparator, kSaveAsPreset, kDeletePreset, kLoadFromFile, kSaveToFile };

  void scanLocations();
  void loadDefault();
  void saveAsPreset();
  void deletePreset();
  void loadFromFile();
  void saveToFile();
  // Writes the preset file and tells the user; false when it could not.
  bool write(const std::string &path, const std::string &name);
  void refreshPanel() const;

  std::string ownerName_;
  std::string ownerClass_;
  std::uint32_t controlId_ = 0;
  const plexa::XPanel *panel_ = nullptr;
  PresetHandler *owner_ = nullptr;
  PresetCollection collection_;
  plexa::FileRequest2 loadRequest_{FREQ_LOAD, "Load Settings"};
  plexa::FileRequest2 saveRequest_{FREQ_SAVE, "Save Settings"};
};

}  // namespace tessaline

#endif
