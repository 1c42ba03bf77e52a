/*
 * Names and connection types of the global graph's root inputs, one entry per RootInput value, so
 * that an input's enum value is the index of its declaration.
 */
#include "override/root_inputs.h"

namespace tessaline {

// The entries must follow the enum's order: Colour sits at index 0 like kColour, and Colour
// Override last like kColourOverride.
const std::array<RootInputDeclaration, kRootInputCount> kRootInputDeclarations = {{
    {"Colour", NOT_COLOR},
    {"Diffuse", NOT_SCALAR},
    {"Luminosity", NOT_SCALAR},
    {"Specular", NOT_SCALAR},
    {"Glossiness", NOT_SCALAR},
    {"Reflection", NOT_SCALAR},
    {"Transparency", NOT_SCALAR},
    {"Refraction Index", NOT_SCALAR},
    {"Translucency", NOT_SCALAR},
    {"Normal", NOT_VECTOR},
    {"Colour Highlights", NOT_SCALAR},
    {"Colour Filter", NOT_SCALAR},
    {"Diffuse Sharpness", NOT_SCALAR},
    {"Additive Transparency", NOT_SCALAR},
    {"Reflection Blurring", NOT_SCALAR},
    {"Refraction Blurring", NOT_SCALAR},
    {"Override", NOT_INTEGER},
    {"Diffuse Shading", NOT_COLOR},
    {"Specular Shading", NOT_COLOR},
    {"Reflection Shading", NOT_COLOR},
    {"Refraction Shading", NOT_COLOR},
    {"Material", NOT_MATERIAL},
    {"Colour Override", NOT_COLOR},
}};

}  // namespace tessaline
