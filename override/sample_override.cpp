#include "override/sample_override.h"

#include <algorithm>
#include <optional>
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
template <class T, class = void>
struct HasThread : std::false_type {};
template <class T>
struct HasThread<T, std::void_t<decltype(T::thread)>> : std::true_type {};

template <class To, class From, std::size_t N>
void copyArray(To (&to)[N], const From (&from)[N]) {
  std::copy(from, from + N, to);
}

// Every field of the nodal record, from the sample. It sets each one, so the
// record is not cleared first: clearing it cost as much as a tenth of the
// graph's own work on every sample.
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
  // Nodes keep per-thread scratch by this number.
  if constexpr (HasThread<NA>::value && HasThread<SA>::value) na.thread = sa.thread;
}

// Each root input replaces its channel only when something is connected to
// it; the unconnected ones are not even asked. Every input is evaluated
// before any channel of `sa` changes: nodes that want the surface's own
// values read `sa` itself while the graph runs.
template <class SA>
void applyRootInputs(const GlobalGraph &graph, SA &sa, LWNodalAccess *na) {
  auto in = [&](RootInput which, void *value) {
    if (graph.connected(which)) graph.boundInput(which)(na, value);
  };
  double colour[3], normal[3];
  copyArray(colour, sa.color);
  copyArray(normal, sa.wNorm);
  double luminous = sa.luminous, diffuse = sa.diffuse, specular = sa.specular;
  double glossiness = 1.0 / sa.roughness;
  double mirror = sa.mirror, eta = sa.eta, translucency = sa.translucency;
  double highlights = sa.colorHL, filter = sa.colorFL, sharpness = sa.difSharpness;
  double additive = sa.addTransparency;
  double reflectionBlur = sa.reflectionBlur, refractionBlur = sa.refractionBlur;
  LWNodalMaterial material{};
  copyArray(material.diffuse, sa.diffuseShade);
  copyArray(material.specular, sa.specularShade);
  copyArray(material.reflection, sa.reflectionShade);
  copyArray(material.refraction, sa.refractionShade);
  material.transparency = sa.transparency;

  in(kColour, colour);
  in(kLuminosity, &luminous);
  in(kDiffuse, &diffuse);
  in(kSpecular, &specular);
  in(kGlossiness, &glossiness);
  in(kReflection, &mirror);
  in(kTransparency, &material.transparency);
  in(kRefractionIndex, &eta);
  in(kTranslucency, &translucency);
  in(kNormal, normal);
  in(kColourHighlights, &highlights);
  in(kColourFilter, &filter);
  in(kDiffuseSharpness, &sharpness);
  in(kAdditiveTransparency, &additive);
  in(kReflectionBlurring, &reflectionBlur);
  in(kRefractionBlurring, &refractionBlur);
  in(kMaterial, &material);
  in(kDiffuseShading, material.diffuse);
  in(kSpecularShading, material.specular);
  in(kReflectionShading, material.reflection);
  in(kRefractionShading, material.refraction);
  double replacement[3] = {0.0, 0.0, 0.0};
  const bool replaced = graph.connected(kColourOverride);
  in(kColourOverride, replacement);

  copyArray(sa.color, colour);
  sa.luminous = luminous;
  sa.diffuse = diffuse;
  sa.specular = specular;
  sa.roughness = 1.0 / glossiness;
  sa.mirror = mirror;
  sa.eta = eta;
  sa.translucency = translucency;
  copyArray(sa.wNorm, normal);
  sa.colorHL = highlights;
  sa.colorFL = filter;
  sa.difSharpness = sharpness;
  sa.addTransparency = additive;
  sa.reflectionBlur = reflectionBlur;
  sa.refractionBlur = refractionBlur;
  copyArray(sa.diffuseShade, material.diffuse);
  copyArray(sa.specularShade, material.specular);
  copyArray(sa.reflectionShade, material.reflection);
  copyArray(sa.refractionShade, material.refraction);
  sa.transparency = material.transparency;
  if (graph.connected(kMaterial) || graph.connected(kReflectionShading)) sa.mirror = 1.0;
  if (replaced) {
    sa.replacement_percentage = 1.0;
    copyArray(sa.replacement_color, replacement);
  }
}

// A shadow ray's sample: the host wants only how much light passes, which
// it reads from the transparency, the colour and the colour filter. Only
// the root inputs that set them are evaluated, in their usual order; the
// other channels keep the host's values.
template <class SA>
void applyTransmissionInputs(const GlobalGraph &graph, SA &sa, LWNodalAccess *na) {
  auto in = [&](RootInput which, void *value) {
    if (graph.connected(which)) graph.boundInput(which)(na, value);
  };
  double colour[3];
  copyArray(colour, sa.color);
  double transparency = sa.transparency, filter = sa.colorFL;
  in(kColour, colour);
  in(kTransparency, &transparency);
  in(kColourFilter, &filter);
  if (graph.connected(kMaterial)) {
    LWNodalMaterial material{};
    material.transparency = transparency;
    in(kMaterial, &material);
    transparency = material.transparency;
  }
  copyArray(sa.color, colour);
  sa.transparency = transparency;
  sa.colorFL = filter;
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

// The work of an active override, apart from the test whether it is: the
// registers this needs would otherwise be saved and restored on every
// sample of a switched-off one too.
template <class SA, class NA>
[[gnu::noinline]] void overrideSample(LWShaderAccess *access) {
  const GlobalShadingState &state = GlobalShadingState::instance();
  const GlobalGraph &graph = *state.graph();
  SA &sa = *reinterpret_cast<SA *>(access);
  if (!graph.anyConnected()) {
    // What the root inputs would do with nothing connected: the glossiness
    // round trip alone. No node runs, so neither the sample copy nor the
    // light group could be seen.
    sa.roughness = 1.0 / (1.0 / sa.roughness);
    return;
  }

  // Nodes that want the surface's own values read the record itself: the
  // graph's values replace its channels only once all are known.
  std::optional<plexa::SlotScope> current;
  if (slots::anySampleReader()) current.emplace(slots::currentSample(), &sa);

  NA na;
  fillNodalAccess(na, sa);
  auto *nodal = reinterpret_cast<LWNodalAccess *>(&na);
  const SceneLightGroup lightGroup(state, nodal);
  int override = 1;
  if (graph.connected(kOverride)) graph.boundInput(kOverride)(nodal, &override);
  if (override == 0) return;
  if (sa.flags & LWRT_SHADOW) {
    applyTransmissionInputs(graph, sa, nodal);
  } else {
    applyRootInputs(graph, sa, nodal);
  }
}

template <class SA, class NA>
void evaluateOverride(LWShaderAccess *access) {
  if (GlobalShadingState::activeThisFrame()) overrideSample<SA, NA>(access);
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
