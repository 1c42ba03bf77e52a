#ifndef TESSALINE_LIGHTING_LIGHT_GROUP_PORTS_H
#define TESSALINE_LIGHTING_LIGHT_GROUP_PORTS_H

// The colour and material connectors shared by both light group nodes.

#include <memory>

#include "plexa/node.h"

namespace tessaline {

// The connectors both light group nodes have: "Colour" and "Material" in,
// the same out, made in that order.
class LightGroupPorts {
 public:
  explicit LightGroupPorts(plexa::LWNode &node);

  // Evaluates the input of the requested output into a zeroed value and
  // hands it on; other outputs get nothing.
  void pass(LWNodalAccess *access, NodeOutputID output, NodeValue value) const;

 private:
  std::unique_ptr<plexa::LWNodeInput> colourIn_;
  std::unique_ptr<plexa::LWNodeInput> materialIn_;
  std::unique_ptr<plexa::LWNodeOutput> colourOut_;
  std::unique_ptr<plexa::LWNodeOutput> materialOut_;
};

}  // namespace tessaline

#endif
