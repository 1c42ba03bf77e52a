/*
 * Creates the node's two inputs and two outputs, and copies an evaluated input to the matching
 * output.
 */
#include "lighting/light_group_ports.h"

#include <lwsdk/node.h>

namespace tessaline {

LightGroupPorts::LightGroupPorts(plexa::LWNode &node)
    : colourIn_(node.colourInput("Colour")),
      materialIn_(node.materialInput("Material")),
      colourOut_(node.colourOutput("Colour")),
      materialOut_(node.materialOutput("Material")) {}

void LightGroupPorts::pass(LWNodalAccess *access, NodeOutputID output, NodeValue value) const {
  // The output id decides which input is evaluated; only that one input is read.
  if (output == materialOut_->id()) {
    LWNodalMaterial material{};
    materialIn_->evaluate(access, &material);
    materialOut_->setValue(value, &material);
  } else if (output == colourOut_->id()) {
    double colour[3] = {0.0, 0.0, 0.0};
    colourIn_->evaluate(access, colour);
    colourOut_->setValue(value, colour);
  }
}

}  // namespace tessaline
