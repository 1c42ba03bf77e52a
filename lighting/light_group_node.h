#ifndef TESSALINE_LIGHTING_LIGHT_GROUP_NODE_H
#define TESSALINE_LIGHTING_LIGHT_GROUP_NODE_H

// The Light Group node.

#include <cstdint>
#include <memory>
#include <vector>

#include "lighting/light_filter_set.h"
#include "lighting/light_group_ports.h"
#include "presets/panel_node.h"

namespace tessaline {

// Passes its colour or material input through, shaded as if the scene held
// only the lights its filter admits: while it evaluates its input, every
// light query upstream answers for those lights alone.
class LightGroupNode final : public PanelNode {
 public:
  static constexpr plexa::ServerDeclaration kServer{"veskLightGroup", "Light Group",
                                                    "vesk/Selection"};

  LightGroupNode(void *priv, void *context);
  LightGroupNode &operator=(const LightGroupNode &other);

  void Evaluate(LWNodalAccess *access, NodeOutputID output, NodeValue value) override;
  LWError NewTime(LWFrame frame, LWTime time) override;
  const LWItemID *UseItems() override;
  void ChangeID(const LWItemID *pairs) override;
  void *Get(std::uint32_t valueId) override;
  int Set(std::uint32_t valueId, void *value) override;
  void ButtonClick(std::uint32_t controlId) override;
  void Draw(std::uint32_t controlId, plexa::DrawContext &context) override;
  LWError Load(plexa::LoadState &state) override;
  LWError Save(plexa::SaveState &state) override;

  const LightFilterSet &filters() const { return filters_; }
  bool passThrough() const { return passThrough_; }

 private:
  LightGroupPorts ports_{*this};
  LightFilterSet filters_;
  bool passThrough_ = false;
  std::vector<LWItemID> usedItems_;
};

}  // namespace tessaline

#endif
