/*
 * Gives the node editor the colour it shows for the global graph's root, reading the graph through
 * the shared shading state. shaderRoot returns one function-local static instance, made on first
 * use.
 */
#include "override/shader_root.h"

#include "override/shading_state.h"

namespace tessaline {

void ShaderRoot::colour(LWNodalAccess *access, double colour[3]) {
  const GlobalGraph *graph = GlobalShadingState::instance().graph();
  // Without a graph, the caller's colour is left as it was.
  if (!graph) return;
  if (graph->input(kColourOverride).isConnected()) {
    double replacement[3] = {0.0, 0.0, 0.0};
    graph->input(kColourOverride).evaluate(access, replacement);
    for (int i = 0; i < 3; ++i) colour[i] = replacement[i];
    return;
  }
  // The four shading inputs write over the colours the material set. For example, a diffuse of
  // 0.5,0,0 and a specular of 0.2,0.2,0.2 with the other two zero sum to 0.7,0.2,0.2.
  LWNodalMaterial material{};
  graph->input(kMaterial).evaluate(access, &material);
  graph->input(kDiffuseShading).evaluate(access, material.diffuse);
  graph->input(kSpecularShading).evaluate(access, material.specular);
  graph->input(kReflectionShading).evaluate(access, material.reflection);
  graph->input(kRefractionShading).evaluate(access, material.refraction);
  for (int i = 0; i < 3; ++i) {
    colour[i] = material.diffuse[i] + material.specular[i] + material.reflection[i] +
                material.refraction[i];
  }
}

ShaderRoot &shaderRoot() {
  static ShaderRoot root;
  return root;
}

}  // namespace tessaline
