#include "lighting/global_light_group.h"

#include "lighting/light_filter_panel.h"
#include "lighting/light_restriction.h"
#include "plexa/logo.h"
#include "presets/about_panel.h"

namespace tessaline {
namespace {

using namespace light_panel;

const LWXPanelControl kControls[] = {
    {kLogo, "", "dThumbnail"},
    {kFilterBy, "Filter by", "iPopChoice"},
    {kFilter, "Filter", "string"},
    {kPick, "Pick...", "vButton"},
    {kAbout, "About...", "vButton"},
    {kSelects, "Selects", "sInfo"},
    {kPatternCheck, "Pattern Check", "sInfo"},
    {0, nullptr, nullptr},
};

const LWXPanelDataDesc kData[] = {
    {kFilterBy, "Filter by", "integer"},
    {kFilter, "Filter", "string"},
    {kSelects, "Selects", "string"},
    {kPatternCheck, "Pattern Check", "string"},
    {0, nullptr, nullptr},
};

const LWXPanelHint kTitle[] = {plexa::hintWord(XPTAG_LABEL), 0,
                               plexa::hintWord("Edit Global Light Group"), 0};

const LWBlockIdent kUseBlock = {LWID_('U', 'S', 'Q', 'X'), "UseByQX"};
const LWBlockIdent kBlocks[] = {
    LightFilterSet::kFilterTypeBlock, LightFilterSet::kFilterBlock, kUseBlock, {0, nullptr}};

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
  plexa::XPanelFuncs funcs;
  auto *table = funcs.globalPtr();
  if (!panelId()) {
    CreateViewPanel(kControls, kData, light_panel::hints(false), true);
    if (panelId() && table) table->hint(panelId(), 0, kTitle);
  }
  if (panelId() && table) table->post(panelId());
}

void *GlobalLightGroup::Get(std::uint32_t valueId) {
  return light_panel::get(filters_, valueId);
}

int GlobalLightGroup::Set(std::uint32_t valueId, void *value) {
  return light_panel::set(filters_, valueId, value);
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
