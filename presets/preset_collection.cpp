#include "presets/preset_collection.h"

#include <algorithm>

#include "plexa/file_system.h"
#include "plexa/files.h"
#include "presets/preset_file.h"

namespace tessaline {

namespace {
// The host's markup escape: what follows in parentheses is an instruction.
constexpr char kMarkup = '\x03';
}  // namespace

const std::string &PresetEntry::DisplayText() {
  display = "[" + location + "]" + kMarkup +
            "(a:" + std::to_string(PresetCollection::columnWidth()) + ")" + name;
  return display;
}

void PresetCollection::AddFolder(const std::string &location, const std::string &folder) {
  if (folder.empty()) return;
  // Names first: one listing is read at a time, and reading a file must not
  // interleave with it.
  std::vector<std::string> names;
  if (auto listing = plexa::FolderListing::open(folder)) {
    while (const char *entry = listing->next()) {
      if (entry[0] != '.') names.emplace_back(entry);
    }
  }
  for (const std::string &entry : names) {
    const std::string path = folder + "\\" + entry;
    // Checked before anything opens it: opening a pipe blocks.
    if (!plexa::isRegularFile(path)) continue;
    if (auto name = PresetFile(path).ReadName()) Add({*name, path, "", location});
  }
}

void PresetCollection::Add(PresetEntry entry) {
  columnWidth_ = std::max(columnWidth_, 8 * static_cast<int>(entry.location.size()));
  entries_.push_back(std::move(entry));
}

const char *PresetCollection::name(int index) {
  if (index < 0 || index >= count()) return "";
  PresetEntry &entry = entries_[static_cast<std::size_t>(index)];
  return deleteDialogOpen_ ? entry.DisplayText().c_str() : entry.name.c_str();
}

}  // namespace tessaline
