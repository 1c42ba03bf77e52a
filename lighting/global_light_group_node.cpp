/*
 * A shading node that passes its input through unchanged while restricting light queries to the
 * scene's global light group. Evaluate wraps the upstream pass between the service's
 * beginLightGroup and endLightGroup, unless Pass Through is set. The Selects panel line is worked
 * out by running the service's restriction over a fake access record whose light callbacks log
 * which lights get through. Pass Through is the only stored setting, and kSettings handles its
 * copy, load, save and panel access.
 */
#include "lighting/global_light_group_node.h"

#include <string>
#include <vector>

#include <lwsdk/shading.h>

#include "plexa/hint_table.h"
#include "plexa/item_info.h"
#include "selection/selection_summary.h"

namespace tessaline {
namespace {

enum : std::uint32_t {
  kPassThrough = 0x9001,
  kEdit = 0x9005,
  kLogo = 0x9008,
  kAbout = 0x9009,
  kSelects = 0x900A,
};

const LWXPanelControl kControls[] = {
    {kLogo, "", "dThumbnail"},
    {kPassThrough, "Pass Through", "iBoolean"},
    {kEdit, "Edit Global Light Group...", "vButton"},
    {kAbout, "About...", "vButton"},
    {kSelects, "Selects", "sInfo"},
    {0, nullptr, nullptr},
};

const LWXPanelDataDesc kData[] = {
    {kPassThrough, "Pass Through", "integer"},
    {kSelects, "Selects", "string"},
    {0, nullptr, nullptr},
};

// Zero ends the list of controls tied to Pass Through.
const std::uint32_t kPassThroughDisables[] = {kEdit, 0};

using plexa::hintWord;
// clang-format off
const plexa::HintTable kHints = plexa::HintTable{
    {hintWord(XPTAG_ENABLEMASK), kPassThrough, 0x1, hintWord(kPassThroughDisables),
                                               hintWord("This node is set to pass through")},
    {hintWord(XPTAG_BUTNOTIFY),  kEdit,        hintWord(&plexa::XPanelInterface::buttonCallback)},
} + nodeLogoAndAbout(kLogo, kAbout);
// clang-format on

int checkBoxValue = 0;
// Static, so the pointer Get returns stays valid after Get exits, until the next Selects request
// replaces it.
std::string shownText;

// The lights whose queries got through the scene's group while the panel
// asked; main thread only.
std::vector<LWItemID> *heard = nullptr;

// Logs the light, then answers with a fixed direction and white colour and returns 1. Reaching
// this callback at all means the group let the light through.
int hearIlluminate(LWItemID light, const double[3], double direction[3], double colour[3]) {
  if (heard) heard->push_back(light);
  direction[0] = direction[2] = 0.0;
  direction[1] = 1.0;
  colour[0] = colour[1] = colour[2] = 1.0;
  return 1;
}

double hearValue(LWItemID light, const double[3]) {
  if (heard) heard->push_back(light);
  return 1.0;
}

// What the scene's light group admits, found as a sample finds it: through
// the light queries the service restricts, on a record of our own. The
// group's lights are those it prepared for the last frame.
std::string sceneGroupSelection(const veskNodalShadingFuncs *service) {
  const plexa::ItemInfo itemInfo;
  const LWItemInfo *items = itemInfo.globalPtr();
  if (!service || !items) return {};
  // Zeroed so every field other than the layout and the light callbacks is empty.
  LWNodalAccess96 record{};
  record.layout = LWSHADING_LAYOUT_96;
  record.lights = {hearIlluminate, hearIlluminate, hearValue, hearValue};
  auto *access = reinterpret_cast<LWNodalAccess *>(&record);
  std::vector<LWItemID> admitted;
  std::vector<std::string> names;
  std::size_t total = 0;
  void *token = service->beginLightGroup(access);
  // Set only after begin and cleared before end, so logging covers just this walk.
  heard = &admitted;
  const double origin[3] = {0.0, 0.0, 0.0};
  for (LWItemID light = items->first(LWI_LIGHT); light != LWITEM_NULL; light = items->next(light)) {
    ++total;
    // Comparing the log size before and after the query tells whether this light got through.
    // Example: with 3 lights of which 2 pass, names holds 2 and total is 3.
    const std::size_t before = admitted.size();
    double direction[3], colour[3];
    access->lights.illuminate(light, origin, direction, colour);
    const char *name = items->name(light);
    // A null name is kept as an empty entry, so the count of admitted lights stays right.
    if (admitted.size() > before) names.push_back(name ? name : "");
  }
  heard = nullptr;
  service->endLightGroup(token);
  return selectionSummary(names, total, "lights");
}

}  // namespace

// One stored setting: Pass Through, in a THRU block, bound to passThrough_.
const plexa::NodeSettings<GlobalLightGroupNode, 1> GlobalLightGroupNode::kSettings{{{
    {kPassThrough, {LWID_('T', 'H', 'R', 'U'), "PassThrough"}, &GlobalLightGroupNode::passThrough_},
}}};

GlobalLightGroupNode::GlobalLightGroupNode(void *priv, void *context)
    : PanelNode(priv, context, {kControls, kData, kHints.words(), kLogo}) {}

GlobalLightGroupNode &GlobalLightGroupNode::operator=(const GlobalLightGroupNode &other) {
  // Only the settings in kSettings are copied.
  kSettings.copy(*this, other);
  return *this;
}

void GlobalLightGroupNode::Evaluate(LWNodalAccess *access, NodeOutputID output, NodeValue value) {
  // With Pass Through on, or with no service found, no restriction is applied.
  const veskNodalShadingFuncs *service = passThrough_ ? nullptr : service_.globalPtr();
  void *token = service ? service->beginLightGroup(access) : nullptr;
  // Upstream evaluation happens inside the bracket, so the lights that nodes above this one query
  // are limited to the group.
  ports_.pass(access, output, value);
  if (service) service->endLightGroup(token);
}

LWError GlobalLightGroupNode::NewTime(LWFrame frame, LWTime time) {
  if (const veskNodalShadingFuncs *service = service_.globalPtr()) {
    // Forwards each frame change to the service. Without the service, nothing happens and no error
    // is returned.
    service->lightGroupNewTime(frame, time);
  }
  return nullptr;
}

void *GlobalLightGroupNode::Get(std::uint32_t valueId) {
  if (valueId == kSelects) {
    // Recomputed on each request, so the line follows later changes to the group.
    shownText = passThrough_ ? std::string("every light (Pass Through)")
                             : sceneGroupSelection(service_.globalPtr());
    return const_cast<char *>(shownText.c_str());
  }
  return kSettings.get(*this, valueId, checkBoxValue);
}

int GlobalLightGroupNode::Set(std::uint32_t valueId, void *value) {
  kSettings.set(*this, valueId, value);
  // Reports success for every id, including ones kSettings does not hold.
  return 1;
}

void GlobalLightGroupNode::ButtonClick(std::uint32_t controlId) {
  if (controlId != kEdit) return;
  // The group is edited through the service. With no service, the button does nothing.
  if (const veskNodalShadingFuncs *service = service_.globalPtr()) service->editLightGroup();
}

LWError GlobalLightGroupNode::Load(plexa::LoadState &state) {
  kSettings.load(*this, state);
  return nullptr;
}

LWError GlobalLightGroupNode::Save(plexa::SaveState &state) {
  kSettings.save(*this, state);
  return nullptr;
}

}  // namespace tessaline
