#ifndef TESSALINE_OVERRIDE_SHADER_ROOT_H
#define TESSALINE_OVERRIDE_SHADER_ROOT_H

// The root node behind the global graph.

#include "plexa/node_editor.h"

namespace tessaline {

// The object behind the global graph's root. It only answers the colour the
// editor shows for the root.
class ShaderRoot : public plexa::RootNode {
 public:
  // The replacement colour when one is wired; otherwise the sum of the four
  // shading colours.
  void colour(LWNodalAccess *access, double colour[3]) override;
};

ShaderRoot &shaderRoot();

}  // namespace tessaline

#endif
