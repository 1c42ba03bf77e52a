// What both module fuzz targets do with the preset an input may carry: the
// part after a line "%%preset" becomes the default preset file in the
// host's Settings folder (one per fuzzing process), which a new master of
// the module loads.
#ifndef FUZZ_MODULE_PRESET_H
#define FUZZ_MODULE_PRESET_H

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzz {

inline const std::filesystem::path &settingsFolder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tessaline-fuzz-" + std::to_string(::getpid()));
  return folder;
}

inline std::filesystem::path presetFile() {
  return settingsFolder() / "SimplePresets" / "MasterHandler" / "tessaline" / "default.cfg";
}

// Writes the input's preset, or removes the one an earlier input left, and
// returns what comes before the preset.
inline std::string_view placePreset(std::string_view input) {
  constexpr std::string_view kMarker = "\n%%preset\n";
  static bool placed = false;
  const std::size_t marker = input.find(kMarker);
  if (marker != std::string_view::npos) {
    std::ofstream(presetFile(), std::ios::binary) << input.substr(marker + kMarker.size());
    placed = true;
    return input.substr(0, marker);
  }
  if (placed) {
    std::error_code error;
    std::filesystem::remove(presetFile(), error);
    placed = false;
  }
  return input;
}

}  // namespace fuzz

#endif
