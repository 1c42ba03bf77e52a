#include "lighting/global_light_group.h"

#include "lighting/light_restriction.h"
#include "plexa/logo.h"
#include "presets/about_panel.h"

namespace tessaline {
namespace {

enum : std::uint32_t {
  kFilterBy = 0x9000,
  kFilter = 0x9003,
  kFilterGroup = 0x9004,
  kPick = 0x9005,
  kLogo = 0x9008,
  kAbout = 0x9009,
};

const LWXPanelControl kControls[] = {
    {kLogo, "", "dThumbnail"},       {kFilterBy, "Filter by", "iPopChoice"},
    {kFilter, "Filter", "string"},   {kPick, "Pick...", "vButton"},
    {kAbout, "About...", "vButton"}, {0, nullptr, nullptr},
};

const LWXPanelDataDesc kData[] = {
    {kFilterBy, "Filter by", "integer"},
    {kFilter, "Filter", "string"},
    {0, nullptr, nullptr},
};

const char *kFilterNames[] = {"none", "Light List", "Light Name", "Light Comment", nullptr};
const std::uint32_t kFilterMembers[] = {kFilter, kPick, 0};
const std::uint32_t kFilterOnly[] = {kFilter, 0};
const std::uint32_t kPickOnly[] = {kPick, 0};

const LWXPanelHint kHints[] = {
    plexa::hintWord(XPTAG_LABEL),
    0,
    plexa::hintWord("Edit Global Light Group"),
    plexa::hintWord(XPTAG_STRLIST),
    kFilterBy,
    plexa::hintWord(kFilterNames),
    0,
    plexa::hintWord(XPTAG_GROUP),
    kFilterGroup,
    plexa::hintWord(kFilterMembers),
    0,
    plexa::hintWord(XPTAG_ENABLEMASK),
    kFilterBy,
    0xE,
    plexa::hintWord(kFilterOnly),
    0,
    plexa::hintWord(XPTAG_ENABLEMASK),
    kFilterBy,
    0x6,
    plexa::hintWord(kPickOnly),
    0,
    plexa::hintWord(XPTAG_DRAWCBFUNC),
    kLogo,
    plexa::hintWord(&plexa::XPanelInterface::drawCallback),
    plexa::hintWord(XPTAG_CTRLCFG),
    kLogo,
    XPCTRLCFG_THUMBNAIL,
    0,
    plexa::hintWord(XPTAG_BUTNOTIFY),
    kPick,
    plexa::hintWord(&plexa::XPanelInterface::buttonCallback),
    plexa::hintWord(XPTAG_BUTNOTIFY),
    kAbout,
    plexa::hintWord(&showAboutButton),
    0,
};

const LWBlockIdent kUseBlock = {LWID_('U', 'S', 'Q', 'X'), "UseByQX"};
const LWBlockIdent kBlocks[] = {
    LightFilterSet::kFilterTypeBlock, LightFilterSet::kFilterBlock, kUseBlock, {0, nullptr}};

// What the panel reads for the popup; main thread only.
int popupValue = 0;

}  // namespace

void GlobalLightGroup::refresh() {
  admitted_.clear();
  if (LightFilter *filter = filters_.current()) {
    filter->Update();
    admitted_ = filter->activeLights();
  }
}

void *GlobalLightGroup::begin(LWNodalAccess *access) {
  if (!filters_.current()) return nullptr;
  return beginGlobalLightRestriction(access, admitted_);
}

void GlobalLightGroup::end(void *token) {
  if (filters_.current()) endGlobalLightRestriction(token);
}

LWError GlobalLightGroup::load(plexa::LoadState &state) {
  filters_.setType(kNoLightFilter);
  LWError error = nullptr;
  for (LWID id = state.findBlock(kBlocks); id; id = state.findBlock(kBlocks)) {
    if (id == kUseBlock.id) {
      useByShader_ = state.readBool();
    } else {
      error = filters_.loadBlock(state, id);
    }
    state.endBlock();
  }
  return error;
}

void GlobalLightGroup::save(plexa::SaveState &state) {
  filters_.save(state);
  state.beginBlock(kUseBlock);
  state.writeBool(useByShader_);
  state.endBlock();
}

void GlobalLightGroup::edit() {
  if (!panelId()) CreateViewPanel(kControls, kData, kHints, true);
  if (!panelId()) return;
  plexa::XPanelFuncs funcs;
  if (auto *table = funcs.globalPtr()) table->post(panelId());
}

void *GlobalLightGroup::Get(std::uint32_t valueId) {
  if (valueId == kFilterBy) {
    popupValue = filters_.type();
    return &popupValue;
  }
  return filters_.dataGet(valueId);
}

int GlobalLightGroup::Set(std::uint32_t valueId, void *value) {
  if (!value) return 1;
  if (valueId == kFilterBy) {
    filters_.setType(*static_cast<int *>(value));
    return LWXPRC_FULL;
  }
  return filters_.dataSet(valueId, value);
}

void GlobalLightGroup::ButtonClick(std::uint32_t controlId) {
  if (controlId != kPick) return;
  plexa::XPanel view(panelId());
  filters_.pick(view);
}

void GlobalLightGroup::Draw(std::uint32_t controlId, plexa::DrawContext &context) {
  if (controlId == kLogo) plexa::drawLogo(context);
}

}  // namespace tessaline
