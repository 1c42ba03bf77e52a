/*
 * Supplies what the module's panel nodes share: the logo-and-About hints, the node colour, logo
 * drawing, and a panel built from the node's tables.
 */
#include "presets/panel_node.h"

#include "plexa/logo.h"
#include "presets/about_panel.h"

namespace tessaline {

plexa::HintTable nodeLogoAndAbout(std::uint32_t logo, std::uint32_t about) {
  return plexa::logoAndAboutHints(logo, about, &showAboutButton);
}

PanelNode::PanelNode(void *priv, void *context, const NodePanelTables &tables)
    : XPanelNodeHandler(priv, context), tables_(tables) {
  // The colour of the module's nodes in the node editor.
  setNodeColour(30, 30, 80);
}

void PanelNode::Draw(std::uint32_t controlId, plexa::DrawContext &context) {
  if (controlId == tables_.logo) plexa::drawLogo(context);
}

int PanelNode::Interface(int, LWInterface *local, void *) {
  // The panel is not owned by the node, so it is not destroyed with it, and no destroy notice is
  // requested.
  return showPanel(local, tables_.controls, tables_.data, tables_.hints, false);
}

}  // namespace tessaline
