// The host's own shading of a sample: what turns a record's channels into a
// colour once the surface's graph and shaders have had their say.
// docs/lighting-model.md gives the formulas.
#ifndef HOST_SHADING_LIGHTING_MODEL_H
#define HOST_SHADING_LIGHTING_MODEL_H

#include "host/scene/vec.h"
#include "host/shading/lights.h"
#include "host/shading/shader_record.h"

namespace host::shading {

// Fills the shading colours of `record` that `supplied` (LWSHF_DIFFUSESHADE,
// LWSHF_SPECULARSHADE, LWSHF_REFLECTIONSHADE, LWSHF_REFRACTIONSHADE) does not
// name, from the record's channels, and returns the sample's final colour:
// luminosity plus the four shading colours, then the replacement colour
// mixed in by the replacement percentage.
//
// Light comes from asking the record's own illuminateShadowed about every
// light of `lights`, and mirror and refraction rays go through the record's
// rayTrace, so a shader that replaced them is honoured. Allocates nothing.
scene::Vec3 applyLightingModel(ShaderRecord &record, unsigned int supplied, const LightSet &lights);

// Rays a blurred reflection or refraction of a camera ray's sample averages
// (2 for a sample one bounce in, 1 deeper).
inline constexpr int kBlurRaysSeenByCamera = 8;

// The Phong exponent of a glossiness g: 2^(2 + 10 g), g taken in 0 to 1 (NaN
// as 0): 4 at 0, 64 at the surface editor's default of 0.4, 4096 at 1.
double specularExponent(double glossiness);

}  // namespace host::shading

#endif
