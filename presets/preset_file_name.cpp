/*
 * Turns a preset name into a file name that can be created, and makes the folders leading to a
 * path.
 */
#include "presets/preset_file_name.h"

#include <cstring>

#include "plexa/file_system.h"
#include "plexa/paths.h"

namespace tessaline {

namespace {
constexpr const char *kReplaced = "\"%*+/:<>?\\|~";

bool replaced(char c) {
  return static_cast<unsigned char>(c) < 0x20 || std::strchr(kReplaced, c) != nullptr;
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Windows opens the device, not a file, for these names whatever extension
// follows them (and whatever spaces before it).
bool isDeviceName(const std::string &fileName) {
  std::string stem = fileName.substr(0, fileName.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char &c : stem) c = lower(c);
  if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return true;
  // COM and LPT count only with exactly one digit from 1 to 9: "com1" and "LPT9" match, but "com0"
  // and "com10" do not.
  const bool numbered = stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9';
  return numbered && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0);
}
}  // namespace

std::string presetFileName(const std::string &presetName) {
  std::string file = presetName;
  for (char &c : file) {
    if (replaced(c)) c = '_';
  }
  if (!file.empty() && file.front() == '.') file.front() = '_';
  file += ".cfg";
  // The check runs on the finished name: "con" becomes "con.cfg", whose stem is "con", so the
  // result is "_con.cfg".
  if (isDeviceName(file)) file.insert(0, "_");
  return file;
}

void createFoldersFor(const std::string &path) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    const char before = path[i - 1];
    // Each separator ends a folder to make. One right after a drive colon or a backslash is
    // skipped. For "C:\a\b.cfg" only "C:\a" is made, and the doubled start of "\\server" is never
    // made.
    if (!plexa::isSeparator(path[i]) || before == ':' || before == '\\') continue;
    const std::string folder = path.substr(0, i);
    if (!plexa::isFolder(folder)) plexa::makeFolder(folder);
  }
}

}  // namespace tessaline
