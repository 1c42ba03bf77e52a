/*
 * A surface shader that forwards evaluation, flags, init, cleanup and newTime to the shared
 * service table. When the veskTessalineServices global is missing, it does nothing and answers 0
 * flags or no error. Its panel shows a logo, a button that opens the shared graph editor, and
 * About. It listens on the ring: event 1 makes it notify the host of a change, and event 2 answers
 * whether this surface carries the shader.
 */
#include "override/global_shader.h"

#include "plexa/hint_table.h"
#include "plexa/logo.h"
#include "presets/about_panel.h"
#include "service/shading_service.h"

namespace tessaline {

namespace {
// Only kNodalGraph is routed through buttonCallback here; the logo and About hints come from
// logoAndAboutHints.
enum : std::uint32_t { kNodalGraph = 0x800, kAbout = 0x802, kLogo = 0x803 };

const LWXPanelControl kControls[] = {
    {kLogo, "", "dThumbnail"},
    {kNodalGraph, "Nodal Graph", "vButton"},
    {kAbout, "About...", "vButton"},
    {0, nullptr, nullptr},
};
// No data entries, so the panel stores no settings.
const LWXPanelDataDesc kData[] = {{0, nullptr, nullptr}};
using plexa::hintWord;
// clang-format off
const plexa::HintTable kHints = plexa::HintTable{
    {hintWord(XPTAG_BUTNOTIFY), kNodalGraph, hintWord(&plexa::XPanelInterface::buttonCallback)},
} + plexa::logoAndAboutHints(kLogo, kAbout, &showAboutButton);
// clang-format on
}  // namespace

GlobalShader::GlobalShader(void *priv, void *context)
    : XPanelShaderHandler(priv, context), surface_(static_cast<LWSurfaceID>(context)) {
  // Without attaching, the graph's change broadcasts would not reach this instance.
  attach(kComRingTopic);
}

void GlobalShader::Evaluate(LWShaderAccess *access) {
  // Without the service, the sample is left as the host filled it.
  if (auto *table = service_.globalPtr()) table->evaluate(access);
}

unsigned int GlobalShader::Flags() {
  auto *table = service_.globalPtr();
  return table ? table->flags() : 0;
}

LWError GlobalShader::Init(int mode) {
  auto *table = service_.globalPtr();
  return table ? table->init(mode) : nullptr;
}

void GlobalShader::Cleanup() {
  if (auto *table = service_.globalPtr()) table->cleanup();
}

LWError GlobalShader::NewTime(LWFrame frame, LWTime time) {
  auto *table = service_.globalPtr();
  return table ? table->newTime(frame, time) : nullptr;
}

void GlobalShader::ButtonClick(std::uint32_t controlId) {
  if (controlId != kNodalGraph) return;
  if (auto *table = service_.globalPtr()) table->openEditor();
}

void GlobalShader::Draw(std::uint32_t controlId, plexa::DrawContext &context) {
  if (controlId == kLogo) plexa::drawLogo(context);
}

int GlobalShader::Interface(int, LWInterface *local, void *) {
  return showPanel(local, kControls, kData, kHints.words(), false);
}

void GlobalShader::RingEvent(int eventCode, void *eventData) {
  if (eventCode == 1) {
    notifyChanged();
  } else if (eventCode == 2 && eventData) {
    auto *asked = static_cast<LWSurfaceID *>(eventData);
    // The asker stores a surface id; a shader on that surface nulls it, so a null id afterwards
    // means some shader answered.
    if (*asked == surface_) *asked = nullptr;
  }
}

}  // namespace tessaline
