#ifndef TESSALINE_SELECTION_LOGIC_NODE_H
#define TESSALINE_SELECTION_LOGIC_NODE_H

// The Boolean Logic node.

#include <cstdint>
#include <memory>

#include "plexa/node_settings.h"
#include "presets/panel_node.h"

namespace tessaline {

// Combines two yes/no values: A AND B, A OR B or A XOR B, optionally
// inverted. Each input falls back to its check box when unconnected.
class LogicNode final : public PanelNode {
 public:
  static constexpr plexa::ServerDeclaration kServer{"veskBoolLogic", "Boolean Logic",
                                                    "vesk/Boolean"};

  enum Operation : std::int32_t { kAnd = 0, kOr = 1, kXor = 2 };

  LogicNode(void *priv, void *context);
  LogicNode &operator=(const LogicNode &other);

  void Evaluate(LWNodalAccess *access, NodeOutputID output, NodeValue value) override;
  void *Get(std::uint32_t valueId) override;
  int Set(std::uint32_t valueId, void *value) override;
  LWError Load(plexa::LoadState &state) override;
  LWError Save(plexa::SaveState &state) override;

  // The combination rule; any operation other than OR and XOR acts as AND.
  static bool combine(std::int32_t operation, bool a, bool b, bool invert);

 private:
  // Its settings: the panel's values, the saved blocks in their order.
  static const plexa::NodeSettings<LogicNode, 4> kSettings;

  bool read(const plexa::LWNodeInput &input, bool setting, LWNodalAccess *access) const;

  plexa::LWNodeUtility utility_;
  std::unique_ptr<plexa::LWNodeOutput> out_;
  std::unique_ptr<plexa::LWNodeInput> a_;
  std::unique_ptr<plexa::LWNodeInput> b_;
  std::unique_ptr<plexa::LWNodeInput> invert_;
  std::int32_t operation_ = kAnd;
  bool valueA_ = false;
  bool valueB_ = false;
  bool valueInvert_ = false;
};

}  // namespace tessaline

#endif
