#ifndef TESSALINE_SURFACEDATA_SURFACE_NODE_H
#define TESSALINE_SURFACEDATA_SURFACE_NODE_H

// The Expose Surface node.

#include <array>
#include <memory>

#include "presets/panel_node.h"

namespace tessaline {

// Hands the global graph the surface's own channel values for the sample
// being shaded, as they were before the graph overrode anything. Outside the
// global graph there is no such sample and the node sets nothing.
class SurfaceNode final : public PanelNode {
 public:
  static constexpr plexa::ServerDeclaration kServer{"veskExposeSurface", "Expose Surface",
                                                    "vesk/tessaline(only!)"};

  static constexpr int kOutputCount = 15;

  SurfaceNode(void *priv, void *context);
  ~SurfaceNode() override;
  SurfaceNode(const SurfaceNode &) = delete;
  SurfaceNode &operator=(const SurfaceNode &) { return *this; }

  void Evaluate(LWNodalAccess *access, NodeOutputID output, NodeValue value) override;

 private:
  plexa::LWNodeUtility utility_;
  std::array<std::unique_ptr<plexa::LWNodeOutput>, kOutputCount> outputs_;
};

}  // namespace tessaline

#endif
