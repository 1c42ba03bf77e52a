#include "lighting/global_light_group_node.h"

#include "plexa/logo.h"
#include "presets/about_panel.h"

namespace tessaline {
namespace {

enum : std::uint32_t { kPassThrough = 0x9001, kEdit = 0x9005, kLogo = 0x9008, kAbout = 0x9009 };

const LWXPanelControl kControls[] = {
    {kLogo, "", "dThumbnail"},
    {kPassThrough, "Pass Through", "iBoolean"},
    {kEdit, "Edit Global Light Group...", "vButton"},
    {kAbout, "About...", "vButton"},
    {0, nullptr, nullptr},
};

const LWXPanelDataDesc kData[] = {
    {kPassThrough, "Pass Through", "integer"},
    {0, nullptr, nullptr},
};

const std::uint32_t kPassThroughDisables[] = {kEdit, 0};

const LWXPanelHint kHints[] = {
    plexa::hintWord(XPTAG_ENABLEMASK),
    kPassThrough,
    0x1,
    plexa::hintWord(kPassThroughDisables),
    plexa::hintWord("This node is set to pass through"),
    plexa::hintWord(XPTAG_DRAWCBFUNC),
    kLogo,
    plexa::hintWord(&plexa::XPanelInterface::drawCallback),
    plexa::hintWord(XPTAG_CTRLCFG),
    kLogo,
    XPCTRLCFG_THUMBNAIL,
    0,
    plexa::hintWord(XPTAG_BUTNOTIFY),
    kEdit,
    plexa::hintWord(&plexa::XPanelInterface::buttonCallback),
    plexa::hintWord(XPTAG_BUTNOTIFY),
    kAbout,
    plexa::hintWord(&showAboutButton),
    0,
};

const LWBlockIdent kBlocks[] = {{LWID_('T', 'H', 'R', 'U'), "PassThrough"}, {0, nullptr}};

int checkBoxValue = 0;

}  // namespace

GlobalLightGroupNode::GlobalLightGroupNode(void *priv, void *context)
    : XPanelNodeHandler(priv, context) {
  setNodeColour(30, 30, 80);
}

GlobalLightGroupNode &GlobalLightGroupNode::operator=(const GlobalLightGroupNode &other) {
  passThrough_ = other.passThrough_;
  return *this;
}

void GlobalLightGroupNode::Evaluate(LWNodalAccess *access, NodeOutputID output, NodeValue value) {
  const veskNodalShadingFuncs *service = passThrough_ ? nullptr : service_.globalPtr();
  void *token = service ? service->beginLightGroup(access) : nullptr;
  ports_.pass(access, output, value);
  if (service) service->endLightGroup(token);
}

void *GlobalLightGroupNode::Get(std::uint32_t valueId) {
  if (valueId != kPassThrough) return nullptr;
  checkBoxValue = passThrough_ ? 1 : 0;
  return &checkBoxValue;
}

int GlobalLightGroupNode::Set(std::uint32_t valueId, void *value) {
  if (valueId == kPassThrough && value) passThrough_ = *static_cast<int *>(value) != 0;
  return 1;
}

void GlobalLightGroupNode::ButtonClick(std::uint32_t controlId) {
  if (controlId != kEdit) return;
  if (const veskNodalShadingFuncs *service = service_.globalPtr()) service->editLightGroup();
}

void GlobalLightGroupNode::Draw(std::uint32_t controlId, plexa::DrawContext &context) {
  if (controlId == kLogo) plexa::drawLogo(context);
}

int GlobalLightGroupNode::Interface(int, LWInterface *local, void *) {
  return showPanel(local, kControls, kData, kHints, false);
}

LWError GlobalLightGroupNode::Load(plexa::LoadState &state) {
  while (state.findBlock(kBlocks)) {
    passThrough_ = state.readBool();
    state.endBlock();
  }
  return nullptr;
}

LWError GlobalLightGroupNode::Save(plexa::SaveState &state) {
  state.beginBlock(kBlocks[0]);
  state.writeBool(passThrough_);
  state.endBlock();
  return nullptr;
}

}  // namespace tessaline
