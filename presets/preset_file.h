#ifndef TESSALINE_PRESETS_PRESET_FILE_H
#define TESSALINE_PRESETS_PRESET_FILE_H

// Reading and writing one preset file.

#include <optional>
#include <string>

#include "presets/preset_handler.h"

namespace tessaline {

// One preset file: a block file of the host in text mode holding "Version",
// "Name" and the owner's "Preset" block, in that order. Any file with a
// "Preset" block counts, whatever its extension.
class PresetFile {
 public:
  // The buffer a preset's name is read into: names up to 1023 characters.
  static constexpr int kNameBuffer = 1024;

  explicit PresetFile(std::string path) : path_(std::move(path)) {}

  // What Load found.
  struct Loaded {
    bool opened = false;
    bool hadPreset = false;
    std::string name;                  // the "Name" block, else the file's name
    std::optional<std::string> error;  // the owner's
  };

  // The name the file gives its preset; none when the file cannot be read
  // or holds no preset.
  std::optional<std::string> ReadName() const;
  // Hands the "Preset" block to `owner`.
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
