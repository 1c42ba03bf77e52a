#ifndef TESSALINE_OVERRIDE_ROOT_INPUTS_H
#define TESSALINE_OVERRIDE_ROOT_INPUTS_H

// The inputs of the global graph's root and the surface channels they replace.

#include <array>
#include <memory>

#include <lwsdk/node.h>

#include "plexa/node.h"

namespace tessaline {

// The inputs of the global graph's root, in the order the user sees them:
// every surface channel the override can replace, the switch and the
// replacement colour.
enum RootInput : int {
  kColour,
  kDiffuse,
  kLuminosity,
  kSpecular,
  kGlossiness,
  kReflection,
  kTransparency,
  kRefractionIndex,
  kTranslucency,
  kNormal,
  kColourHighlights,
  kColourFilter,
  kDiffuseSharpness,
  kAdditiveTransparency,
  kReflectionBlurring,
  kRefractionBlurring,
  kOverride,
  kDiffuseShading,
  kSpecularShading,
  kReflectionShading,
  kRefractionShading,
  kMaterial,
  kColourOverride,
  kRootInputCount
};

struct RootInputDeclaration {
  const char *name;
  ConnectionType type;
};

extern const std::array<RootInputDeclaration, kRootInputCount> kRootInputDeclarations;

using RootInputs = std::array<std::unique_ptr<plexa::LWNodeInput>, kRootInputCount>;

}  // namespace tessaline

#endif
