#include "lighting/light_filter_panel.h"

#include <string>
#include <vector>

#include "plexa/item_info.h"
#include "selection/pattern_syntax.h"
#include "selection/selection_summary.h"

#include "plexa/xpanel_interface.h"
#include "presets/about_panel.h"

namespace tessaline::light_panel {
namespace {

const char *kFilterNames[] = {"none", "Light List", "Light Name", "Light Comment", nullptr};
const std::uint32_t kFilterMembers[] = {kFilter, kPatternCheck, kPick, 0};
const std::uint32_t kFilterOnly[] = {kFilter, 0};
const std::uint32_t kPickOnly[] = {kPick, 0};
const std::uint32_t kPassThroughDisables[] = {kFilterBy, kFilterGroup, 0};
// Values of "Filter by" (bit n: value n) that enable a control.
constexpr LWXPanelHint kAnyFilter = 0xE, kListOrName = 0x6;

std::vector<LWXPanelHint> make(bool passThrough) {
  using plexa::hintWord;
  std::vector<LWXPanelHint> words = {hintWord(XPTAG_STRLIST),
                                     kFilterBy,
                                     hintWord(kFilterNames),
                                     0,
                                     hintWord(XPTAG_GROUP),
                                     kFilterGroup,
                                     hintWord(kFilterMembers),
                                     0,
                                     hintWord(XPTAG_ENABLEMASK),
                                     kFilterBy,
                                     kAnyFilter,
                                     hintWord(kFilterOnly),
                                     0,
                                     hintWord(XPTAG_ENABLEMASK),
                                     kFilterBy,
                                     kListOrName,
                                     hintWord(kPickOnly),
                                     0,
                                     hintWord(XPTAG_DRAWCBFUNC),
                                     kLogo,
                                     hintWord(&plexa::XPanelInterface::drawCallback),
                                     hintWord(XPTAG_CTRLCFG),
                                     kLogo,
                                     XPCTRLCFG_THUMBNAIL,
                                     0,
                                     hintWord(XPTAG_BUTNOTIFY),
                                     kPick,
                                     hintWord(&plexa::XPanelInterface::buttonCallback),
                                     hintWord(XPTAG_BUTNOTIFY),
                                     kAbout,
                                     hintWord(&showAboutButton)};
  if (passThrough) {
    const LWXPanelHint rule[] = {hintWord(XPTAG_ENABLEMASK), kPassThrough, 0x1,
                                 hintWord(kPassThroughDisables),
                                 hintWord("This node is set to pass through")};
    words.insert(words.end(), std::begin(rule), std::end(rule));
  }
  words.push_back(0);
  return words;
}

// Shown by get; the panel reads it at once.
int shownType = 0;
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
  for (LWItemID light = items->first(LWI_LIGHT); light != LWITEM_NULL; light = items->next(light)) {
    ++total;
    const char *name = items->name(light);
    if (copy->activeLights().count(light)) admitted.push_back(name ? name : "");
  }
  return selectionSummary(admitted, total, "lights");
}

}  // namespace

const LWXPanelHint *hints(bool passThrough) {
  static const std::vector<LWXPanelHint> withPassThrough = make(true);
  static const std::vector<LWXPanelHint> without = make(false);
  return passThrough ? withPassThrough.data() : without.data();
}

void *get(const LightFilterSet &filters, std::uint32_t valueId) {
  if (valueId == kSelects) {
    shownText = selection(filters);
    return const_cast<char *>(shownText.c_str());
  }
  if (valueId == kPatternCheck) {
    const bool pattern =
        filters.type() == kLightNameFilter || filters.type() == kLightCommentFilter;
    shownText = pattern && filters.current() ? patternWarnings(filters.current()->filterString())
                                             : std::string();
    return const_cast<char *>(shownText.c_str());
  }
  if (valueId != kFilterBy) return filters.dataGet(valueId);
  shownType = filters.type();
  return &shownType;
}

int set(LightFilterSet &filters, std::uint32_t valueId, void *value) {
  if (!value || valueId == kSelects || valueId == kPatternCheck) return 1;
  if (valueId != kFilterBy) return filters.dataSet(valueId, value);
  filters.setType(*static_cast<int *>(value));
  return LWXPRC_FULL;  // "Filter" shows another filter's text now
}

}  // namespace tessaline::light_panel
