/*
 * Opens the veskTessaline master's settings from a Layout command. It applies the master through
 * the host's command evaluator when the scene lacks one. It then edits the master by its 1-based
 * position among the scene's master handlers.
 */
#include "override/settings_command.h"

#include <cstring>
#include <string>

#include "plexa/item_info.h"

namespace tessaline {

namespace {
constexpr const char *kMaster = "veskTessaline";
constexpr const char *kMasterClass = "MasterHandler";

// The 1-based index of the master among the scene's masters; one past the
// last when there is none.
int masterIndex(const LWItemInfo &info) {
  int index = 1;
  // For example, masters A then veskTessaline give 2, and masters A and B alone give 3.
  for (; const char *name = info.server(LWITEM_NULL, kMasterClass, index); ++index) {
    if (std::strcmp(name, kMaster) == 0) return index;
  }
  return index;
}

bool hasMaster(const LWItemInfo &info) {
  for (int index = 1; const char *name = info.server(LWITEM_NULL, kMasterClass, index); ++index) {
    if (std::strcmp(name, kMaster) == 0) return true;
  }
  return false;
}
}  // namespace

int OpenSettingsUI::Activate() {
  plexa::ItemInfo items;
  LWItemInfo *info = items.globalPtr();
  // Nothing runs without the item info global or the evaluator, and every path returns 0.
  if (!info || !local_ || !local_->evaluate) return 0;
  if (!hasMaster(*info)) {
    local_->evaluate(local_->data, "ApplyServer MasterHandler veskTessaline");
  }
  // The position is found after the apply, so a master added just before is found in this rescan.
  const std::string edit = "EditServer MasterHandler " + std::to_string(masterIndex(*info));
  local_->evaluate(local_->data, edit.c_str());
  return 0;
}

}  // namespace tessaline
