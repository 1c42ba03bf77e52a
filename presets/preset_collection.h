#ifndef TESSALINE_PRESETS_PRESET_COLLECTION_H
#define TESSALINE_PRESETS_PRESET_COLLECTION_H

// The presets found in the locations.

#include <string>
#include <vector>

#include "plexa/popup.h"

namespace tessaline {

// One preset found in a location.
struct PresetEntry {
  std::string name;
  std::string path;
  std::string display;  // built by DisplayText
  std::string location;

  // "[Location]" and the name, aligned in a column after the location tags
  // by the host's markup.
  const std::string &DisplayText();
};

// The presets found by the last scan, in the order found. As a choice list
// it offers their names, or their display texts while the delete dialog is
// open.
class PresetCollection : public plexa::PopUpCallback {
 public:
  // Adds every preset file of `folder` (hidden entries and folders left out)
  // under the location's name.
  void AddFolder(const std::string &location, const std::string &folder);
  void Add(PresetEntry entry);
  void clear() { entries_.clear(); }

  std::vector<PresetEntry> &entries() { return entries_; }
  const std::vector<PresetEntry> &entries() const { return entries_; }
  void setDeleteDialogOpen(bool open) { deleteDialogOpen_ = open; }

  int count() override { return static_cast<int>(entries_.size()); }
  const char *name(int index) override;

  // Where the names start in display texts: 8 per character of the longest
  // location name added since the last reset. One width for the module.
  static int columnWidth() { return columnWidth_; }
  static void resetColumnWidth() { columnWidth_ = 0; }

 private:
  std::vector<PresetEntry> entries_;
  bool deleteDialogOpen_ = false;
  static inline int columnWidth_ = 0;
};

}  // namespace tessaline

#endif
