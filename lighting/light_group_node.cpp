/*
 * Implements the Light Group node with the shared light_panel tables and a LightFilterSet. Before
 * each frame, NewTime rebuilds the current filter's admitted lights, and Evaluate narrows the
 * light scope to them while passing its input on. Panel traffic goes to light_panel, except the
 * Pass Through check box, which the node keeps itself and saves in its own THRU block ahead of the
 * filter blocks.
 */
#include "lighting/light_group_node.h"

#include <lwsdk/node.h>

#include "lighting/light_filter_panel.h"
#include "lighting/light_restriction.h"

namespace tessaline {
namespace {

using namespace light_panel;

const LWBlockIdent kPassThroughBlock = {LWID_('T', 'H', 'R', 'U'), "PassThrough"};

// What the panel reads for the check box; main thread only.
int checkBoxValue = 0;

}  // namespace

// The panel it shares with the scene's light group: drawn by that panel's code.
LightGroupNode::LightGroupNode(void *priv, void *context)
    : PanelNode(
          priv, context,
          {light_panel::controls(true), light_panel::data(true), light_panel::hints(true), 0}) {}

LightGroupNode &LightGroupNode::operator=(const LightGroupNode &other) {
  // Clones the filters; the ports and the used-item array stay this node's own.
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
  // The scope lasts until the function returns, so only the input evaluated inside it sees the
  // restricted lights.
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
  // The host reads the array up to LWITEM_NULL; for example, a list {A, B} yields [A, B, null].
  // The member keeps the array alive after return.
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
  // A null value is ignored and still reports success.
  if (value) passThrough_ = *static_cast<int *>(value) != 0;
  return 1;
}

void LightGroupNode::ButtonClick(std::uint32_t controlId) {
  light_panel::buttonClick(filters_, panelId(), controlId);
}

void LightGroupNode::Draw(std::uint32_t controlId, plexa::DrawContext &context) {
  light_panel::draw(controlId, context);
}

LWError LightGroupNode::Load(plexa::LoadState &state) {
  return light_panel::load(state, filters_, kPassThroughBlock, passThrough_);
}

LWError LightGroupNode::Save(plexa::SaveState &state) {
  state.beginBlock(kPassThroughBlock);
  state.writeBool(passThrough_);
  state.endBlock();
  filters_.save(state);
  return nullptr;
}

}  // namespace tessaline
