/*
 * Implements a node whose outputs are channels of the sample the global shader is evaluating, read
 * from that shader's per-sample context. Each output matches one entry of kExposed and takes its
 * name and type from the root input declarations. Evaluate finds the requested output and copies
 * that channel from the sample, whichever of the known struct layouts the host uses. While an
 * instance lives it counts itself as a sample reader, and that count is what makes the global
 * shader fill the current-sample slot. With no sample available, the node leaves its output
 * unwritten.
 */
#include "surfacedata/surface_node.h"

#include <lwsdk/shading.h>

#include "override/root_inputs.h"
#include "plexa/hint_table.h"
#include "service/slots.h"

namespace tessaline {

namespace {
constexpr std::uint32_t kLogo = 0x9004;

// The logo is the panel's only control, and kData is empty because no control stores a value.
const LWXPanelControl kControls[] = {{kLogo, "", "dThumbnail"}, {0, nullptr, nullptr}};
const LWXPanelDataDesc kData[] = {{0, nullptr, nullptr}};
const plexa::HintTable kHints = plexa::logoHints(kLogo);

// The global graph's channels the node hands out, in output order: every
// surface value the override can replace, but the normal.
constexpr RootInput kExposed[SurfaceNode::kOutputCount] = {kColour,
                                                           kDiffuse,
                                                           kLuminosity,
                                                           kSpecular,
                                                           kGlossiness,
                                                           kReflection,
                                                           kTransparency,
                                                           kRefractionIndex,
                                                           kTranslucency,
                                                           kColourHighlights,
                                                           kColourFilter,
                                                           kDiffuseSharpness,
                                                           kAdditiveTransparency,
                                                           kReflectionBlurring,
                                                           kRefractionBlurring};

// The value of one channel in the sample copy, whatever the host's layout.
template <class SA>
void channelValue(const SA &sa, RootInput channel, double out[3]) {
  // Colour fills all three components; every other channel is a scalar written to out[0].
  switch (channel) {
    case kColour:
      for (int i = 0; i < 3; ++i) out[i] = sa.color[i];
      return;
    case kDiffuse:
      out[0] = sa.diffuse;
      return;
    case kLuminosity:
      out[0] = sa.luminous;
      return;
    case kSpecular:
      out[0] = sa.specular;
      return;
    case kGlossiness:
      // Glossiness is the reciprocal of the sample's roughness: a roughness of 4 gives 0.25.
      out[0] = 1.0 / sa.roughness;
      return;
    case kReflection:
      out[0] = sa.mirror;
      return;
    case kTransparency:
      out[0] = sa.transparency;
      return;
    case kRefractionIndex:
      out[0] = sa.eta;
      return;
    case kTranslucency:
      out[0] = sa.translucency;
      return;
    case kColourHighlights:
      out[0] = sa.colorHL;
      return;
    case kColourFilter:
      out[0] = sa.colorFL;
      return;
    case kDiffuseSharpness:
      out[0] = sa.difSharpness;
      return;
    case kAdditiveTransparency:
      out[0] = sa.addTransparency;
      return;
    case kReflectionBlurring:
      out[0] = sa.reflectionBlur;
      return;
    case kRefractionBlurring:
      out[0] = sa.refractionBlur;
      return;
    // Channels outside kExposed, such as the normal, leave out unchanged.
    default:
      return;
  }
}

bool readChannel(const LWShaderAccess *sample, RootInput channel, double out[3]) {
  // The host tags each sample with its struct layout, and only the three known layouts are read.
  // For any other layout out stays as it is and false is returned, so Evaluate writes no value.
  switch (sample->layout) {
    case LWSHADING_LAYOUT_93:
      channelValue(*reinterpret_cast<const LWShaderAccess93 *>(sample), channel, out);
      return true;
    case LWSHADING_LAYOUT_95:
      channelValue(*reinterpret_cast<const LWShaderAccess95 *>(sample), channel, out);
      return true;
    case LWSHADING_LAYOUT_96:
      channelValue(*reinterpret_cast<const LWShaderAccess96 *>(sample), channel, out);
      return true;
  }
  return false;
}
}  // namespace

SurfaceNode::SurfaceNode(void *priv, void *context)
    : PanelNode(priv, context, {kControls, kData, kHints.words(), kLogo}) {
  // Outputs are created in kExposed order, so outputs_[i] carries channel kExposed[i]; Evaluate
  // depends on this pairing.
  for (int i = 0; i < kOutputCount; ++i) {
    const RootInputDeclaration &channel = kRootInputDeclarations[kExposed[i]];
    outputs_[i] = std::make_unique<plexa::LWNodeOutput>(nodeId(), channel.type, channel.name);
  }
  if (auto *funcs = globalPtr()) funcs->setNodePreviewType(nodeId(), 2);
  // Paired with the destructor's removal so the count stays balanced; render threads read it
  // through anySampleReader.
  slots::addSampleReader();
}

SurfaceNode::~SurfaceNode() {
  slots::removeSampleReader();
}

void SurfaceNode::Evaluate(LWNodalAccess *, NodeOutputID output, NodeValue value) {
  auto *table = service_.globalPtr();
  const LWShaderAccess *sample = table ? table->currentSample() : nullptr;
  // If there is no service table or no sample being evaluated, the output is left unwritten.
  if (!sample) return;
  for (int i = 0; i < kOutputCount; ++i) {
    // A linear search for the output the host asks for; once it matches, Evaluate returns whether
    // or not the channel could be read.
    if (outputs_[i]->id() != output) continue;
    // Zeroed so that scalar channels leave the unused components at 0.
    double channel[3] = {0.0, 0.0, 0.0};
    if (readChannel(sample, kExposed[i], channel)) outputs_[i]->setValue(value, channel);
    return;
  }
}

}  // namespace tessaline
