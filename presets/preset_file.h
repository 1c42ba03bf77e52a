#ifndef TESSALINE_PRESETS_PRESET_FILE_H
#define TESSALINE_PRESETS_PRESET_FILE_H

// Reading and writing one preset file.

#include <optional>
#include <string>

#include "presets/preset_handler.h"

namespace tessaline {

// One preset file: a block file of the host in text mode holding "Version",
// "Name" and the owner's "Preset" block, in that order. Any file with a
// "Preset" block counts, whatever its extension. Only regular files are
// opened: a pipe or a device would block the host's interface.
class PresetFile {
 public:
  // The buffer a preset's name is read into: names up to 1023 characters.
  static constexpr int kNameBuffer = 1024;

  explicit PresetFile(std::string path) : path_(std::move(path)) {}

  // What reading the whole file found.
  struct Scan {
    bool opened = false;
    bool hasPreset = false;
    std::string name;  // the last "Name" block, else the file's name
    // Where the file stopped making sense: the block it was in ("Preset"),
    // or empty when the damage lies between blocks. Set only when damaged.
    std::optional<std::string> damage;
  };

  // What Load found.
  struct Loaded {
    bool opened = false;
    bool hadPreset = false;
    std::string name;
    std::optional<std::string> damage;  // as in Scan; nothing was applied
    std::optional<std::string> error;   // the owner's
  };

  // Reads every block of the file without applying anything.
  Scan Read() const;
  // The name the file gives its preset; none when the file cannot be read
  // or holds no preset. A damaged file with a "Preset" block keeps its
  // place in the menu, so that loading it says what is wrong.
  std::optional<std::string> ReadName() const;
  // Reads the whole file first; only a sound file with a "Preset" block
  // hands that block to `owner`, so a damaged file changes nothing.
  Loaded Load(PresetHandler &owner) const;
  // False when the file cannot be created.
  bool Save(const std::string &name, PresetHandler &owner) const;

  const std::string &path() const { return path_; }
  // The file's name without its folder and last extension.
  std::string fileStem() const;

 private:
  std::string path_;
};

}  // namespace tessaline

#endif
