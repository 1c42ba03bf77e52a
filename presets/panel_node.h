#ifndef TESSALINE_PRESETS_PANEL_NODE_H
#define TESSALINE_PRESETS_PANEL_NODE_H

// The base of the module's nodes with a panel: what every one of them shares.

#include <cstdint>

#include <lwsdk/xpanel.h>

#include "plexa/handlers.h"
#include "plexa/hint_table.h"
#include "service/shading_global.h"

namespace tessaline {

// A node panel's static tables and the id of its logo thumbnail. The tables
// live as long as the module: the host reads them whenever it rebuilds the
// panel.
struct NodePanelTables {
  const LWXPanelControl *controls;
  const LWXPanelDataDesc *data;
  const LWXPanelHint *hints;  // may be null
  std::uint32_t logo;
};

// The logo thumbnail, and the "About..." button that shows the module's
// credits: the hints every node panel with settings has.
plexa::HintTable nodeLogoAndAbout(std::uint32_t logo, std::uint32_t about);

// What every node of the module shares: the node colour, the handle on the
// shading service, the logo drawn in its panel, and an Interface that makes
// the panel once from the node's tables and hands the host its id. A node
// with more to do overrides Draw or Interface and calls these first.
// Constructed, drawn and shown on the main thread.
class PanelNode : public plexa::XPanelNodeHandler {
 public:
  PanelNode(void *priv, void *context, const NodePanelTables &tables);

  void Draw(std::uint32_t controlId, plexa::DrawContext &context) override;
  int Interface(int version, LWInterface *local, void *serverData) override;

 protected:
  // Every node reaches the global graph's shared state through it; null
  // when the module's service is not there.
  plexa::veskShadingGlobal service_;

 private:
  NodePanelTables tables_;
};

}  // namespace tessaline

#endif
