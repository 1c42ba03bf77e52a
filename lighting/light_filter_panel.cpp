/*
 * Builds the control, value and hint tables shared by the Light Group node's panel and the global
 * light group's panel, and routes panel reads, writes, clicks and loads to a LightFilterSet. The
 * tables come in two forms, with and without the Pass Through control; the shorter ones are made
 * once, on first use, by filtering the full tables. The read-only Selects and Pattern Check lines
 * are recomputed on every read, Selects from an updated clone of the current filter.
 */
#include "lighting/light_filter_panel.h"

#include <string>
#include <vector>

#include "plexa/hint_table.h"
#include "plexa/item_info.h"
#include "plexa/logo.h"
#include "selection/pattern_syntax.h"
#include "selection/selection_summary.h"

#include "plexa/xpanel_interface.h"
#include "presets/about_panel.h"

namespace tessaline::light_panel {
namespace {

const char *kFilterNames[] = {"none", "Light List", "Light Name", "Light Comment", nullptr};
// Filter, Pattern Check and Pick make up the filter group.
const std::uint32_t kFilterMembers[] = {kFilter, kPatternCheck, kPick, 0};
const std::uint32_t kFilterOnly[] = {kFilter, 0};
const std::uint32_t kPickOnly[] = {kPick, 0};
const std::uint32_t kPassThroughDisables[] = {kFilterBy, kFilterGroup, 0};
// Values of "Filter by" (bit n: value n) that enable a control.
constexpr LWXPanelHint kAnyFilter = 0xE, kListOrName = 0x6;

using plexa::hintWord;
// clang-format off
const plexa::HintTable kFilterHints = plexa::HintTable{
    {hintWord(XPTAG_STRLIST),    kFilterBy,    hintWord(kFilterNames), 0},
    {hintWord(XPTAG_GROUP),      kFilterGroup, hintWord(kFilterMembers), 0},
    {hintWord(XPTAG_ENABLEMASK), kFilterBy,    kAnyFilter, hintWord(kFilterOnly), 0},
    {hintWord(XPTAG_ENABLEMASK), kFilterBy,    kListOrName, hintWord(kPickOnly), 0},
    {hintWord(XPTAG_BUTNOTIFY),  kPick,        hintWord(&plexa::XPanelInterface::buttonCallback)},
} + plexa::logoAndAboutHints(kLogo, kAbout, &showAboutButton);

const plexa::HintTable kPassThroughHints = {
    {hintWord(XPTAG_ENABLEMASK), kPassThrough, 0x1, hintWord(kPassThroughDisables),
                                               hintWord("This node is set to pass through")},
};
// clang-format on

// Both panels' controls; the global light group's leaves out "Pass Through".
const LWXPanelControl kAllControls[] = {
    {kLogo, "", "dThumbnail"},
    {kPassThrough, "Pass Through", "iBoolean"},
    {kFilterBy, "Filter by", "iPopChoice"},
    {kFilter, "Filter", "string"},
    {kPick, "Pick...", "vButton"},
    {kAbout, "About...", "vButton"},
    {kSelects, "Selects", "sInfo"},
    {kPatternCheck, "Pattern Check", "sInfo"},
    {0, nullptr, nullptr},
};

const LWXPanelDataDesc kAllData[] = {
    {kPassThrough, "Pass Through", "integer"},
    {kFilterBy, "Filter by", "integer"},
    {kFilter, "Filter", "string"},
    {kSelects, "Selects", "string"},
    {kPatternCheck, "Pattern Check", "string"},
    {0, nullptr, nullptr},
};

std::uint32_t idOf(const LWXPanelControl &control) {
  return control.cid;
}
std::uint32_t idOf(const LWXPanelDataDesc &value) {
  return value.vid;
}

// `table` (ended by an entry of id 0) without the "Pass Through" entry.
template <class Entry, std::size_t N>
std::vector<Entry> withoutPassThrough(const Entry (&table)[N]) {
  std::vector<Entry> kept;
  // The terminating entry has id 0, so it is kept and the result stays terminated.
  for (const Entry &entry : table) {
    if (idOf(entry) != kPassThrough) kept.push_back(entry);
  }
  return kept;
}

// Shown by get; the panel reads it at once.
int shownType = 0;
// Returned pointers point into these, so each get overwrites what the previous one handed out.
std::string shownText;

// The lights a filter with these settings admits in the scene now: a copy
// is brought up to date, not the filter the render threads read.
std::string selection(const LightFilterSet &filters) {
  const LightFilter *current = filters.current();
  if (!current) return {};
  plexa::Reference<LightFilter> copy = current->Clone();
  copy->Update();
  const plexa::ItemInfo itemInfo;
  const LWItemInfo *items = itemInfo.globalPtr();
  if (!items) return {};
  std::vector<std::string> admitted;
  std::size_t total = 0;
  // Every light is counted, so the summary can set the admitted names, in the host's order,
  // against the total.
  for (LWItemID light = items->first(LWI_LIGHT); light != LWITEM_NULL; light = items->next(light)) {
    ++total;
    const char *name = items->name(light);
    if (copy->activeLights().count(light)) admitted.push_back(name ? name : "");
  }
  return selectionSummary(admitted, total, "lights");
}

}  // namespace

const LWXPanelControl *controls(bool passThrough) {
  static const std::vector<LWXPanelControl> without = withoutPassThrough(kAllControls);
  return passThrough ? kAllControls : without.data();
}

const LWXPanelDataDesc *data(bool passThrough) {
  static const std::vector<LWXPanelDataDesc> without = withoutPassThrough(kAllData);
  return passThrough ? kAllData : without.data();
}

const LWXPanelHint *hints(bool passThrough) {
  static const plexa::HintTable withPassThrough = kFilterHints + kPassThroughHints;
  return passThrough ? withPassThrough.words() : kFilterHints.words();
}

void *get(const LightFilterSet &filters, std::uint32_t valueId) {
  if (valueId == kSelects) {
    shownText = selection(filters);
    return const_cast<char *>(shownText.c_str());
  }
  if (valueId == kPatternCheck) {
    // Only the two pattern kinds get warnings; the list kind and none show an empty line.
    const bool pattern =
        filters.type() == kLightNameFilter || filters.type() == kLightCommentFilter;
    shownText = pattern && filters.current() ? patternWarnings(filters.current()->filterString())
                                             : std::string();
    return const_cast<char *>(shownText.c_str());
  }
  // Filter and any other id go to the current filter, which yields null for the list kind or when
  // there is no filter.
  if (valueId != kFilterBy) return filters.dataGet(valueId);
  shownType = filters.type();
  return &shownType;
}

int set(LightFilterSet &filters, std::uint32_t valueId, void *value) {
  // Null values and writes to the read-only lines are ignored but still report success.
  if (!value || valueId == kSelects || valueId == kPatternCheck) return 1;
  if (valueId != kFilterBy) return filters.dataSet(valueId, value);
  filters.setType(*static_cast<int *>(value));
  return LWXPRC_FULL;  // "Filter" shows another filter's text now
}

void buttonClick(LightFilterSet &filters, LWXPanelID panel, std::uint32_t controlId) {
  if (controlId != kPick) return;
  plexa::XPanel view(panel);
  filters.pick(view);
}

void draw(std::uint32_t controlId, plexa::DrawContext &context) {
  if (controlId == kLogo) plexa::drawLogo(context);
}

LWError load(plexa::LoadState &state, LightFilterSet &filters, const LWBlockIdent &flagBlock,
             bool &flag) {
  const LWBlockIdent blocks[] = {
      flagBlock, LightFilterSet::kFilterTypeBlock, LightFilterSet::kFilterBlock, {0, nullptr}};
  LWError error = nullptr;
  // Blocks are taken in whatever order the data has them; FTYP selects the kind at once, so an
  // FLTR block read after it loads into that kind.
  for (LWID id = state.findBlock(blocks); id; id = state.findBlock(blocks)) {
    if (id == flagBlock.id) {
      flag = state.readBool();
    } else {
      // Each filter block replaces the error, so the result is that of the last filter block read.
      error = filters.loadBlock(state, id);
    }
    state.endBlock();
  }
  return error;
}

}  // namespace tessaline::light_panel
