/*
 * Builds panel hint lists as one flat word array ending in a zero, and joins two lists by dropping
 * the first list's end marker.
 */
#include "plexa/hint_table.h"

#include "plexa/xpanel_interface.h"

namespace plexa {

HintTable::HintTable(std::initializer_list<Row> rows) {
  for (const Row &row : rows) words_.insert(words_.end(), row.begin(), row.end());
  words_.push_back(0);
}

HintTable HintTable::operator+(const HintTable &more) const {
  HintTable joined = *this;
  // Without dropping this zero the joined table would end after the first table's rows.
  joined.words_.pop_back();
  joined.words_.insert(joined.words_.end(), more.words_.begin(), more.words_.end());
  return joined;
}

HintTable logoHints(std::uint32_t logo) {
  // clang-format off
  return {
      {hintWord(XPTAG_DRAWCBFUNC), logo, hintWord(&XPanelInterface::drawCallback)},
      {hintWord(XPTAG_CTRLCFG),    logo, XPCTRLCFG_THUMBNAIL, 0},
  };
  // clang-format on
}

HintTable logoAndAboutHints(std::uint32_t logo, std::uint32_t about,
                            void (*showAbout)(LWXPanelID, int)) {
  // The about button's hint follows the logo's, in one terminated list.
  return logoHints(logo) + HintTable{{hintWord(XPTAG_BUTNOTIFY), about, hintWord(showAbout)}};
}

}  // namespace plexa
