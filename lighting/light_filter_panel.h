#ifndef TESSALINE_LIGHTING_LIGHT_FILTER_PANEL_H
#define TESSALINE_LIGHTING_LIGHT_FILTER_PANEL_H

// The panel controls, hints and values shared by the two panels that choose a light filter.

#include <cstdint>

#include <lwsdk/xpanel.h>

#include "lighting/light_filter_set.h"
#include "plexa/xpanel.h"

namespace tessaline::light_panel {

// The controls of the two panels that choose a light filter: the Light
// Group node's and "Edit Global Light Group".
enum : std::uint32_t {
  kFilterBy = 0x9000,
  kPassThrough = 0x9001,  // the node's only
  kFilter = 0x9003,
  kFilterGroup = 0x9004,
  kPick = 0x9005,
  kLogo = 0x9008,
  kAbout = 0x9009,
  kSelects = 0x900A,       // read-only: the lights the filter admits now
  kPatternCheck = 0x900B,  // read-only: what is wrong with the pattern
};

// The panel's controls and their values: the logo, "Filter by", "Filter",
// "Pick...", "About..." and the read-only lines; with `passThrough` also
// the node's "Pass Through" check box, after the logo. Valid for the whole run.
const LWXPanelControl *controls(bool passThrough);
const LWXPanelDataDesc *data(bool passThrough);

// The panel's hints: the "Filter by" choices, "Filter" and "Pick..." as one
// group enabled by the kind, the logo and the buttons; with `passThrough`
// also the rule that "Pass Through" disables the filter controls. Valid for
// the whole run.
const LWXPanelHint *hints(bool passThrough);

// What "Filter by", "Filter" and the read-only lines show, and storing what
// the user set there (the host's refresh code). The lines are worked out
// from the settings and the scene as they are when the panel asks; the
// lights prepared for the frame are left alone. Main thread only.
void *get(const LightFilterSet &filters, std::uint32_t valueId);
int set(LightFilterSet &filters, std::uint32_t valueId, void *value);

// "Pick..." opens the picker for the current filter; the logo is painted.
// Other controls are the owner's.
void buttonClick(LightFilterSet &filters, LWXPanelID panel, std::uint32_t controlId);
void draw(std::uint32_t controlId, plexa::DrawContext &context);

// Reads the filter's blocks (see LightFilterSet::loadBlock) and the owner's
// one yes-or-no block `flagBlock` into `flag`, in any order, to the end of
// the data. Returns the filter's error, if any.
LWError load(plexa::LoadState &state, LightFilterSet &filters, const LWBlockIdent &flagBlock,
             bool &flag);

}  // namespace tessaline::light_panel

#endif
