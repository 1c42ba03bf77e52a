#ifndef TESSALINE_LIGHTING_GLOBAL_LIGHT_GROUP_NODE_H
#define TESSALINE_LIGHTING_GLOBAL_LIGHT_GROUP_NODE_H

// The Global Light Group node.

#include <cstdint>
#include <memory>

#include "lighting/light_group_ports.h"
#include "plexa/node_settings.h"
#include "presets/panel_node.h"

namespace tessaline {

// Passes its colour or material input through, shaded with only the lights
// of the scene's global light group.
class GlobalLightGroupNode final : public PanelNode {
 public:
  static constexpr plexa::ServerDeclaration kServer{"veskGlobalLightGroup", "Global Light Group",
                                                    "vesk/Selection"};

  GlobalLightGroupNode(void *priv, void *context);
  GlobalLightGroupNode &operator=(const GlobalLightGroupNode &other);

  void Evaluate(LWNodalAccess *access, NodeOutputID output, NodeValue value) override;
  // Main thread, before each frame: refreshes the scene's group, which
  // otherwise only the override's shader refreshes. A node in a surface's
  // own graph of a scene where no surface carries that shader would admit
  // no light at all.
  LWError NewTime(LWFrame frame, LWTime time) override;
  void *Get(std::uint32_t valueId) override;
  int Set(std::uint32_t valueId, void *value) override;
  void ButtonClick(std::uint32_t controlId) override;
  LWError Load(plexa::LoadState &state) override;
  LWError Save(plexa::SaveState &state) override;

  bool passThrough() const { return passThrough_; }

 private:
  static const plexa::NodeSettings<GlobalLightGroupNode, 1> kSettings;

  LightGroupPorts ports_{*this};
  bool passThrough_ = false;
};

}  // namespace tessaline

#endif
