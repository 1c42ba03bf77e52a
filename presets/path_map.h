#ifndef TESSALINE_PRESETS_PATH_MAP_H
#define TESSALINE_PRESETS_PATH_MAP_H

// The locations where presets are kept.

#include <map>
#include <string>

#include "plexa/popup.h"

namespace tessaline {

constexpr const char *kPresetPathsFile = "SimplePresetPaths.cfg";

// The places presets are kept, by location name: "Content", "Global" and
// "User", and whatever "SimplePresetPaths.cfg" files add. As a choice list it
// offers the location names in byte order.
class PathMap : public plexa::PopUpCallback {
 public:
  using Locations = std::map<std::string, std::string>;

  // The built-in locations, then the cfg files of the host's "Install",
  // "Settings" and "Content" folders, in that order.
  void Rebuild();
  // Adds the locations that one cfg file declares; a missing file adds none.
  void ReadConfig(const std::string &path);
  // One line of a cfg file: "name path", the path running to the line's end.
  // Comments, malformed lines and names already known add nothing.
  void AddConfigLine(std::string line);

  // Where `ownerClass` keeps the presets of `ownerName` in a location (the
  // host's "Content" folder for an unknown one); empty when the location
  // has no folder.
  std::string PresetFolder(const std::string &location, const std::string &ownerClass,
                           const std::string &ownerName) const;

  const Locations &locations() const { return locations_; }
  void clear() { locations_.clear(); }

  int count() override { return static_cast<int>(locations_.size()); }
  const char *name(int index) override;

 private:
  Locations locations_;
};

// The one map of the module.
PathMap &presetPaths();

// First character and every one after a space upper case, the rest lower
// case ("studio lights" -> "Studio Lights").
std::string titleCase(const std::string &name);

}  // namespace tessaline

#endif
