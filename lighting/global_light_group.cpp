/*
 * Holds the scene-wide light filter choice and the shader flag, and shares the filter's admitted
 * lights with render threads. refresh snapshots the current filter's lights. begin and end bracket
 * a sample's light queries with a restriction to that snapshot. load, save and the panel callbacks
 * pass the filter set to the light_panel helpers.
 */
#include "lighting/global_light_group.h"

#include "lighting/light_filter_panel.h"
#include "lighting/light_restriction.h"
#include "plexa/hint_table.h"

namespace tessaline {
namespace {

using namespace light_panel;

const plexa::HintTable kTitle = {
    {plexa::hintWord(XPTAG_LABEL), 0, plexa::hintWord("Edit Global Light Group")},
};

const LWBlockIdent kUseBlock = {LWID_('U', 'S', 'Q', 'X'), "UseByQX"};

}  // namespace

void GlobalLightGroup::refresh() {
  // Cleared first, so with no filter chosen the snapshot is empty instead of stale.
  admitted_.clear();
  if (LightFilter *filter = filters_.current()) {
    filter->Update();
    admitted_ = filter->activeLights();
  }
}

void *GlobalLightGroup::begin(LWNodalAccess *access) {
  // With no filter, begin returns null and end does nothing, so an unchosen group leaves light
  // queries untouched.
  if (!filters_.current()) return nullptr;
  return beginGlobalLightRestriction(access, admitted_);
}

void GlobalLightGroup::end(void *token) {
  if (filters_.current()) endGlobalLightRestriction(token);
}

LWError GlobalLightGroup::load(plexa::LoadState &state) {
  // Resets the filter choice before reading, so the loaded blocks start from no filter.
  filters_.setType(kNoLightFilter);
  return light_panel::load(state, filters_, kUseBlock, useByShader_);
}

void GlobalLightGroup::save(plexa::SaveState &state) {
  filters_.save(state);
  // The shader flag follows the filter data in its own USQX block, the same block load reads it
  // from.
  state.beginBlock(kUseBlock);
  state.writeBool(useByShader_);
  state.endBlock();
}

void GlobalLightGroup::edit() {
  plexa::XPanelFuncs funcs;
  auto *table = funcs.globalPtr();
  // The panel is built only once, and the title hint is applied right after it is built. Later
  // calls just post the existing panel.
  if (!panelId()) {
    CreateViewPanel(light_panel::controls(false), light_panel::data(false),
                    light_panel::hints(false), true);
    if (panelId() && table) table->hint(panelId(), 0, kTitle.words());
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
  light_panel::buttonClick(filters_, panelId(), controlId);
}

void GlobalLightGroup::Draw(std::uint32_t controlId, plexa::DrawContext &context) {
  light_panel::draw(controlId, context);
}

}  // namespace tessaline
