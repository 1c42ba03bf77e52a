#ifndef TESSALINE_PRESETS_PRESET_FILE_NAME_H
#define TESSALINE_PRESETS_PRESET_FILE_NAME_H

// Safe file names for presets, and the folders on the way to them.

#include <string>

namespace tessaline {

// The file name, ".cfg" included, under which a preset of that name is kept
// in its folder. Whatever the user typed, the result names one file inside
// the folder that Windows and other systems can all create: separators,
// characters Windows refuses and control characters become "_", a leading
// "." (a hidden file, never listed) becomes "_", and a device name such as
// "CON" or "lpt1" gets a "_" in front.
std::string presetFileName(const std::string &presetName);

// Makes every missing folder on the way to the file `path`, from the top down.
void createFoldersFor(const std::string &path);

}  // namespace tessaline

#endif
