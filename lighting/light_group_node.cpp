#include "lighting/light_group_node.h"

#include <lwsdk/node.h>

#include "lighting/light_filter_panel.h"
#include "lighting/light_restriction.h"
#include "plexa/logo.h"
#include "presets/about_panel.h"

namespace tessaline {
namespace {

using namespace light_panel;

const LWXPanelControl kControls[] = {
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

const LWXPanelDataDesc kData[] = {
    {kPassThrough, "Pass Through", "integer"},
    {kFilterBy, "Filter by", "integer"},
    {kFilter, "Filter", "string"},
    {kSelects, "Selects", "string"},
    {kPatternCheck, "Pattern Check", "string"},
    {0, nullptr, nullptr},
};

const LWBlockIdent kPassThroughBlock = {LWID_('T', 'H', 'R', 'U'), "PassThrough"};
const LWBlockIdent kBlocks[] = {kPassThroughBlock,
                                LightFilterSet::kFilterTypeBlock,
                                LightFilterSet::kFilterBlock,
                                {0, nullptr}};

// What the panel reads for the check box; main thread only.
int checkBoxValue = 0;

}  // namespace

LightGroupNode::LightGroupNode(void *priv, void *context) : XPanelNodeHandler(priv, context) {
  setNodeColour(30, 30, 80);
}

LightGroupNode &LightGroupNode::operator=(const LightGroupNode &other) {
  filters_ = other.filters_;
  passThrough_ = other.passThrough_;
  return *this;
}

void LightGroupNode::Evaluate(LWNodalAccess *access, NodeOutputID output, NodeValue value) {
  const LightFilter *filter = filters_.current();
  if (!filter || passThrough_) {
    ports_.pass(access, output, value);
    return;
  }
  const NodeLightScope group(access, filter->activeLights());
  ports_.pass(access, output, value);
}

LWError LightGroupNode::NewTime(LWFrame frame, LWTime time) {
  RenderHandler::NewTime(frame, time);
  filters_.update();
  return nullptr;
}

const LWItemID *LightGroupNode::UseItems() {
  LightSet items;
  filters_.useItems(items);
  usedItems_.assign(items.begin(), items.end());
  usedItems_.push_back(LWITEM_NULL);
  return usedItems_.data();
}

void LightGroupNode::ChangeID(const LWItemID *pairs) {
  filters_.changeID(pairs);
}

void *LightGroupNode::Get(std::uint32_t valueId) {
  if (valueId != kPassThrough) return light_panel::get(filters_, valueId);
  checkBoxValue = passThrough_ ? 1 : 0;
  return &checkBoxValue;
}

int LightGroupNode::Set(std::uint32_t valueId, void *value) {
  if (valueId != kPassThrough) return light_panel::set(filters_, valueId, value);
  if (value) passThrough_ = *static_cast<int *>(value) != 0;
  return 1;
}

void LightGroupNode::ButtonClick(std::uint32_t controlId) {
  if (controlId != kPick) return;
  plexa::XPanel view(panelId());
  filters_.pick(view);
}

void LightGroupNode::Draw(std::uint32_t controlId, plexa::DrawContext &context) {
  if (controlId == kLogo) plexa::drawLogo(context);
}

int LightGroupNode::Interface(int, LWInterface *local, void *) {
  return showPanel(local, kControls, kData, light_panel::hints(true), false);
}

LWError LightGroupNode::Load(plexa::LoadState &state) {
  LWError error = nullptr;
  for (LWID id = state.findBlock(kBlocks); id; id = state.findBlock(kBlocks)) {
    if (id == kPassThroughBlock.id) {
      passThrough_ = state.readBool();
    } else {
      error = filters_.loadBlock(state, id);
    }
    state.endBlock();
  }
  return error;
}

LWError LightGroupNode::Save(plexa::SaveState &state) {
  state.beginBlock(kPassThroughBlock);
  state.writeBool(passThrough_);
  state.endBlock();
  filters_.save(state);
  return nullptr;
}

}  // namespace tessaline
