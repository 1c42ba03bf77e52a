// The host's native shading nodes: diffuse and specular shading of a node's
// sample under the scene's lights, asked through the nodal access record's
// light queries, so that a node upstream that restricts them (a light group)
// is obeyed. They belong to shading, which knows the sample and its lights,
// and join the node system's native types when the host starts.
#ifndef HOST_SHADING_SHADING_NODES_H
#define HOST_SHADING_SHADING_NODES_H

#include "host/nodes/native_nodes.h"

namespace host::shading {

// Adds "DiffuseShading" and "SpecularShading" to the native node types
// (nodes/native_nodes.h); a second call does nothing. The host calls it as
// it starts. Main thread.
void defineShadingNodes();

// "DiffuseShading": colour input "Colour" (white), scalar input "Diffuse"
// (1); colour output "Colour" = Colour x Diffuse x the sum over the lights
// of light x max(0, n . l). The normal faces the viewer, as in the host's
// lighting model.
const nodes::NativeType &diffuseShadingType();
// "SpecularShading": colour input "Colour" (white), scalar inputs
// "Specular" (1) and "Glossiness" (0.4); colour output "Colour" = Colour x
// Specular x the sum over the lights on the lit side of
// light x (n . h)^specularExponent(Glossiness).
const nodes::NativeType &specularShadingType();

// The lights are those of the sample being shaded (shading/sample_context.h);
// outside a shaded sample both nodes give black. Shadows come from the
// record's illuminateShadowed. Each recipe defines the types first, for a
// program that builds graphs without starting the host.
nodes::NativeRecipe diffuseShading();
nodes::NativeRecipe specularShading(double glossiness = 0.4);

}  // namespace host::shading

#endif
