#include "presets/path_map.h"

#include <fstream>
#include <iterator>
#include <set>

#include "plexa/file_system.h"
#include "plexa/files.h"
#include "plexa/message.h"
#include "plexa/paths.h"

namespace tessaline {

namespace {
// ASCII only: a location name's case must not depend on the user's locale.
char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

std::string titleCase(const std::string &name) {
  std::string result = name;
  for (std::size_t i = 0; i < result.size(); ++i) {
    const bool startsWord = i == 0 || name[i - 1] == ' ';
    result[i] = startsWord ? upper(name[i]) : lower(name[i]);
  }
  return result;
}

PathMap &presetPaths() {
  static PathMap map;
  return map;
}

void PathMap::Rebuild() {
  locations_.clear();
  const std::string documents = plexa::sharedDocumentsFolder();
  locations_["Global"] = documents.empty() ? "" : documents + "\\vesk\\LightWavePlugins";
  plexa::DirInfo folders;
  locations_["User"] = folders.GetCopy("Settings");
  locations_["Content"] = folders.GetCopy("Content");
  for (const char *kind : {"Install", "Settings", "Content"}) {
    // Without the host's folder there is no file to read: a bare name would
    // be looked for wherever the program happens to run.
    const std::string folder = folders.GetCopy(kind);
    if (!folder.empty()) ReadConfig(folder + kPresetPathsFile);
  }
}

void PathMap::ReadConfig(const std::string &path) {
  if (!plexa::pathExists(path)) return;
  std::ifstream file;
  if (plexa::isRegularFile(path)) file.open(plexa::nativePath(path), std::ios::binary);
  if (!file.is_open()) {
    // The menu is rebuilt often; one warning per file is enough.
    static std::set<std::string> warned;
    if (warned.insert(path).second) {
      plexa::LWMessage().warning("Preset locations cannot be read from this file:", path.c_str());
    }
    return;
  }
  bool first = true;
  for (std::string line; std::getline(file, line); first = false) {
    // Editors on Windows start UTF-8 files with a byte-order mark.
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    AddConfigLine(std::move(line));
  }
}

void PathMap::AddConfigLine(std::string line) {
  // Files written on Windows and read elsewhere keep their carriage returns.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty() || line.front() == '#') return;
  const auto space = line.find(' ');
  if (space == std::string::npos || space == 0 || space + 1 == line.size()) return;
  locations_.emplace(titleCase(line.substr(0, space)), line.substr(space + 1));
}

std::string PathMap::PresetFolder(const std::string &location, const std::string &ownerClass,
                                  const std::string &ownerName) const {
  const auto found = locations_.find(location);
  std::string folder = found != locations_.end() ? found->second : plexa::DirInfo().GetCopy();
  plexa::StripTrailingSeparators(folder);
  // A location without a folder would otherwise put presets at the root of
  // the drive.
  if (folder.empty()) return {};
  return folder + "\\SimplePresets\\" + ownerClass + "\\" + ownerName;
}

const char *PathMap::name(int index) {
  if (index < 0 || index >= count()) return "";
  return std::next(locations_.begin(), index)->first.c_str();
}

}  // namespace tessaline
