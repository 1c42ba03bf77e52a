#include "lighting/light_group_node.h"

#include <lwsdk/node.h>

#include "lighting/light_restriction.h"
#include "plexa/logo.h"
#include "presets/about_panel.h"

namespace tessaline {
namespace {

enum : std::uint32_t {
  kFilterBy = 0x9000,
  kPassThrough = 0x9001,
  kFilter = 0x9003,
  kFilterGroup = 0x9004,
  kPick = 0x9005,
  kLogo = 0x9008,
  kAbout = 0x9009,
};

const LWXPanelControl kControls[] = {
    {kLogo, "", "dThumbnail"},
    {kPassThrough, "Pass Through", "iBoolean"},
    {kFilterBy, "Filter by", "iPopChoice"},
    {kFilter, "Filter", "string"},
    {kPick, "Pick...", "vButton"},
    {kAbout, "About...", "vButton"},
    {0, nullptr, nullptr},
};

const LWXPanelDataDesc kData[] = {
    {kPassThrough, "Pass Through", "integer"},
    {kFilterBy, "Filter by", "integer"},
    {kFilter, "Filter", "string"},
    {0, nullptr, nullptr},
};

const char *kFilterNames[] = {"none", "Light List", "Light Name", "Light Comment", nullptr};
const std::uint32_t kFilterMembers[] = {kFilter, kPick, 0};
const std::uint32_t kRefreshedByFilterBy[] = {kFilter, kPick, 0};
const std::uint32_t kFilterOnly[] = {kFilter, 0};
const std::uint32_t kPickOnly[] = {kPick, 0};
const std::uint32_t kPassThroughDisables[] = {kFilterBy, kFilterGroup, 0};
constexpr const char *kPassThroughMessage = "This node is set to pass through";

const LWXPanelHint kHints[] = {
    plexa::hintWord(XPTAG_STRLIST),
    kFilterBy,
    plexa::hintWord(kFilterNames),
    0,
    plexa::hintWord(XPTAG_GROUP),
    kFilterGroup,
    plexa::hintWord(kFilterMembers),
    0,
    // "Filter" for every kind but none; "Pick..." for a list or a name.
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
    plexa::hintWord(XPTAG_ENABLEMASK),
    kPassThrough,
    0x1,
    plexa::hintWord(kPassThroughDisables),
    plexa::hintWord(kPassThroughMessage),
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

const LWBlockIdent kPassThroughBlock = {LWID_('T', 'H', 'R', 'U'), "PassThrough"};
const LWBlockIdent kBlocks[] = {kPassThroughBlock,
                                LightFilterSet::kFilterTypeBlock,
                                LightFilterSet::kFilterBlock,
                                {0, nullptr}};

// What the panel reads for the check box; main thread only.
int checkBoxValue = 0;

}  // namespace

void passLightGroupInput(LWNodalAccess *access, NodeOutputID output, NodeValue value,
                         const plexa::LWNodeInput &colourIn, const plexa::LWNodeInput &materialIn,
                         const plexa::LWNodeOutput &colourOut,
                         const plexa::LWNodeOutput &materialOut) {
  if (output == materialOut.id()) {
    LWNodalMaterial material{};
    materialIn.evaluate(access, &material);
    materialOut.setValue(value, &material);
  } else if (output == colourOut.id()) {
    double colour[3] = {0.0, 0.0, 0.0};
    colourIn.evaluate(access, colour);
    colourOut.setValue(value, colour);
  }
}

LightGroupNode::LightGroupNode(void *priv, void *context) : XPanelNodeHandler(priv, context) {
  colourIn_ = colourInput("Colour");
  materialIn_ = materialInput("Material");
  colourOut_ = colourOutput("Colour");
  materialOut_ = materialOutput("Material");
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
    passLightGroupInput(access, output, value, *colourIn_, *materialIn_, *colourOut_,
                        *materialOut_);
    return;
  }
  const NodeLightScope group(access, filter->activeLights());
  passLightGroupInput(access, output, value, *colourIn_, *materialIn_, *colourOut_, *materialOut_);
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
  switch (valueId) {
    case kFilterBy:
      checkBoxValue = filters_.type();
      return &checkBoxValue;
    case kPassThrough:
      checkBoxValue = passThrough_ ? 1 : 0;
      return &checkBoxValue;
    default:
      return filters_.dataGet(valueId);
  }
}

int LightGroupNode::Set(std::uint32_t valueId, void *value) {
  if (!value) return 1;
  switch (valueId) {
    case kFilterBy:
      filters_.setType(*static_cast<int *>(value));
      return LWXPRC_FULL;  // "Filter" shows another filter's text now
    case kPassThrough:
      passThrough_ = *static_cast<int *>(value) != 0;
      return 1;
    default:
      return filters_.dataSet(valueId, value);
  }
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
  return showPanel(local, kControls, kData, kHints, false);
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
