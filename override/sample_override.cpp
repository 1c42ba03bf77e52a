#include "override/sample_override.h"

#include <algorithm>
#include <type_traits>

#include "override/shading_state.h"
#include "plexa/thread_slot.h"
#include "service/slots.h"

namespace tessaline {

namespace {

template <class T, class = void>
struct HasSubPixel : std::false_type {};
template <class T>
struct HasSubPixel<T, std::void_t<decltype(T::subsx)>> : std::true_type {};

template <class To, class From, std::size_t N>
void copyArray(To (&to)[N], const From (&from)[N]) {
  std::copy(from, from + N, to);
}

// The fields both records have.
template <class NA, class SA>
void fillNodalAccess(NA &na, const SA &sa) {
  na.layout = sa.layout;
  na.lights = sa.lights;
  na.sx = sa.sx;
  na.sy = sa.sy;
  if constexpr (HasSubPixel<NA>::value && HasSubPixel<SA>::value) {
    na.subsx = sa.subsx;
    na.subsy = sa.subsy;
  }
  copyArray(na.oPos, sa.oPos);
  copyArray(na.wPos, sa.wPos);
  copyArray(na.gNorm, sa.gNorm);
  na.spotSize = sa.spotSize;
  copyArray(na.raySource, sa.raySource);
  na.rayLength = sa.rayLength;
  na.cosine = sa.cosine;
  copyArray(na.oXfrm, sa.oXfrm);
  copyArray(na.wXfrm, sa.wXfrm);
  na.objID = sa.objID;
  na.polNum = sa.polNum;
  na.polygon = sa.polygon;
  copyArray(na.wNorm, sa.wNorm);
  copyArray(na.wNorm0, sa.wNorm0);
  na.bumpHeight = sa.bumpHeight;
  copyArray(na.verts, sa.verts);
  copyArray(na.weights, sa.weights);
  for (int i = 0; i < 4; ++i) copyArray(na.vertsWPos[i], sa.vertsWPos[i]);
  na.flags = sa.flags;
  na.bounces = sa.bounces;
  na.sourceID = sa.sourceID;
  na.rayTrace = sa.rayTrace;
  na.rayCast = sa.rayCast;
}

// Each root input writes its target only when something is connected to it.
template <class SA>
void applyRootInputs(const GlobalGraph &graph, SA &sa, LWNodalAccess *na) {
  auto in = [&](RootInput which) -> const plexa::LWNodeInput & { return graph.input(which); };
  LWNodalMaterial material{};
  copyArray(material.diffuse, sa.diffuseShade);
  copyArray(material.specular, sa.specularShade);
  copyArray(material.reflection, sa.reflectionShade);
  copyArray(material.refraction, sa.refractionShade);
  material.transparency = sa.transparency;

  in(kColour).evaluate(na, sa.color);
  in(kLuminosity).evaluate(na, &sa.luminous);
  in(kDiffuse).evaluate(na, &sa.diffuse);
  in(kSpecular).evaluate(na, &sa.specular);
  double glossiness = 1.0 / sa.roughness;
  in(kGlossiness).evaluate(na, &glossiness);
  sa.roughness = 1.0 / glossiness;
  in(kReflection).evaluate(na, &sa.mirror);
  in(kTransparency).evaluate(na, &material.transparency);
  in(kRefractionIndex).evaluate(na, &sa.eta);
  in(kTranslucency).evaluate(na, &sa.translucency);
  in(kNormal).evaluate(na, sa.wNorm);
  in(kColourHighlights).evaluate(na, &sa.colorHL);
  in(kColourFilter).evaluate(na, &sa.colorFL);
  in(kDiffuseSharpness).evaluate(na, &sa.difSharpness);
  in(kAdditiveTransparency).evaluate(na, &sa.addTransparency);
  in(kReflectionBlurring).evaluate(na, &sa.reflectionBlur);
  in(kRefractionBlurring).evaluate(na, &sa.refractionBlur);
  in(kMaterial).evaluate(na, &material);
  in(kDiffuseShading).evaluate(na, material.diffuse);
  in(kSpecularShading).evaluate(na, material.specular);
  in(kReflectionShading).evaluate(na, material.reflection);
  in(kRefractionShading).evaluate(na, material.refraction);

  copyArray(sa.diffuseShade, material.diffuse);
  copyArray(sa.specularShade, material.specular);
  copyArray(sa.reflectionShade, material.reflection);
  copyArray(sa.refractionShade, material.refraction);
  sa.transparency = material.transparency;

  if (in(kMaterial).isConnected() || in(kReflectionShading).isConnected()) sa.mirror = 1.0;
  if (in(kColourOverride).isConnected()) {
    sa.replacement_percentage = 1.0;
    double replacement[3] = {0.0, 0.0, 0.0};
    in(kColourOverride).evaluate(na, replacement);
    copyArray(sa.replacement_color, replacement);
  }
}

// The scene's light group over the graph's evaluation, when the master
// applies it to the override.
class SceneLightGroup {
 public:
  SceneLightGroup(const GlobalShadingState &state, LWNodalAccess *access)
      : group_(state.lightGroup() && state.lightGroup()->useByShader() ? state.lightGroup()
                                                                       : nullptr),
        token_(group_ ? group_->begin(access) : nullptr) {}
  ~SceneLightGroup() {
    if (group_) group_->end(token_);
  }
  SceneLightGroup(const SceneLightGroup &) = delete;
  SceneLightGroup &operator=(const SceneLightGroup &) = delete;

 private:
  GlobalLightGroup *group_;
  void *token_;
};

template <class SA, class NA>
void evaluateOverride(LWShaderAccess *access) {
  const GlobalShadingState &state = GlobalShadingState::instance();
  if (!state.active()) return;
  const GlobalGraph &graph = *state.graph();
  SA &sa = *reinterpret_cast<SA *>(access);

  // Nodes that want the surface's own values read this copy, never what the
  // graph has already replaced.
  SA sample = sa;
  plexa::SlotScope current(slots::currentSample(), &sample);

  NA na{};
  fillNodalAccess(na, sa);
  auto *nodal = reinterpret_cast<LWNodalAccess *>(&na);
  const SceneLightGroup lightGroup(state, nodal);
  int override = 1;
  graph.input(kOverride).evaluate(nodal, &override);
  if (override != 0) applyRootInputs(graph, sa, nodal);
}

}  // namespace

void evaluateOverride93(LWShaderAccess *access) {
  evaluateOverride<LWShaderAccess93, LWNodalAccess93>(access);
}
void evaluateOverride95(LWShaderAccess *access) {
  evaluateOverride<LWShaderAccess95, LWNodalAccess95>(access);
}
void evaluateOverride96(LWShaderAccess *access) {
  evaluateOverride<LWShaderAccess96, LWNodalAccess96>(access);
}

EvaluateFunction evaluateFor(int major, int minor) {
  if (major == 9 && minor < 5) return evaluateOverride93;
  if (major == 9 && minor == 5) return evaluateOverride95;
  return evaluateOverride96;
}

unsigned int overrideFlags() {
  const GlobalShadingState &state = GlobalShadingState::instance();
  if (!state.active()) return 0;
  const GlobalGraph &graph = *state.graph();
  auto connected = [&](RootInput which) { return graph.input(which).isConnected(); };
  unsigned int mask;
  if (connected(kMaterial)) {
    // A material answers for the whole shading, transparency included.
    mask = LWSHF_RAYTRACE | LWSHF_TRANSP | LWSHF_DIFFUSESHADE | LWSHF_SPECULARSHADE |
           LWSHF_REFLECTIONSHADE | LWSHF_REFRACTIONSHADE;
  } else {
    mask = LWSHF_RAYTRACE;
    if (connected(kDiffuseShading)) mask |= LWSHF_DIFFUSESHADE;
    if (connected(kSpecularShading)) mask |= LWSHF_SPECULARSHADE;
    if (connected(kReflectionShading)) mask |= LWSHF_REFLECTIONSHADE;
    if (connected(kRefractionShading)) mask |= LWSHF_REFRACTIONSHADE;
  }
  const std::pair<RootInput, unsigned int> channels[] = {
      {kColour, LWSHF_COLOR},         {kNormal, LWSHF_NORMAL},       {kLuminosity, LWSHF_LUMINOUS},
      {kDiffuse, LWSHF_DIFFUSE},      {kSpecular, LWSHF_SPECULAR},   {kReflection, LWSHF_MIRROR},
      {kTransparency, LWSHF_TRANSP},  {kRefractionIndex, LWSHF_ETA}, {kGlossiness, LWSHF_ROUGH},
      {kTranslucency, LWSHF_TRANSLU},
  };
  for (auto [input, flag] : channels) {
    if (connected(input)) mask |= flag;
  }
  return mask;
}

}  // namespace tessaline
