/*
 * Connects a surface's node editor to shading. createSurfaceEditor makes an editor whose root has
 * one input per surface channel and loads the surface's saved node data into it, and
 * saveSurfaceEditor writes that data back. A SurfaceGraph built from an editor caches which root
 * inputs are connected and which shading outputs they supply. apply and applyTransmission then
 * evaluate those inputs into a ShaderRecord through an Application that writes only connected
 * channels, while an Override input can switch the whole graph off for a sample. The root channel
 * table and SurfaceInput must keep the same order, because inputs are indexed by the enum.
 */
#include "host/shading/surface_graph.h"

#include "block_io.h"
#include "host/nodes/node_system.h"
#include "host/shading/nodal_record.h"
#include "record_fields.h"

namespace host::shading {
namespace {

using In = SurfaceInput;

constexpr const char *kRootName = "Surface";

// The root channels as the editor keeps them; a channel whose root input is
// missing, of another type or unconnected stays null.
const nodes::Input *connectedInput(const nodes::NodeEditor &editor, const RootChannel &channel) {
  // The root input is looked up by the channel's name, so a renamed input counts as missing.
  const nodes::Input *input = editor.root().input(channel.name);
  if (!input || input->type() != channel.type || !input->isConnected()) return nullptr;
  return input;
}

// Gives the shaded outputs an input supplies: Material supplies all four, and the other inputs
// none.
unsigned int shadingFlag(In which) {
  switch (which) {
    case In::DiffuseShading:
      return LWSHF_DIFFUSESHADE;
    case In::SpecularShading:
      return LWSHF_SPECULARSHADE;
    case In::ReflectionShading:
      return LWSHF_REFLECTIONSHADE;
    case In::RefractionShading:
      return LWSHF_REFRACTIONSHADE;
    case In::Material:
      return LWSHF_DIFFUSESHADE | LWSHF_SPECULARSHADE | LWSHF_REFLECTIONSHADE |
             LWSHF_REFRACTIONSHADE;
    default:
      return 0;
  }
}

// Evaluates the channels into one record, in the module's order. Each
// target changes only when its input is connected.
class Application {
 public:
  // Holds a reference to the inputs array, so it must not outlive that array; here it lives only
  // within one apply call.
  Application(const std::array<const nodes::Input *, kSurfaceInputCount> &inputs,
              LWNodalAccess *access)
      : inputs_(inputs), access_(access) {}

  void operator()(In which, void *value) const {
    // An unconnected input leaves value as it was, so the record keeps its prefilled channel.
    if (const nodes::Input *input = inputs_[static_cast<std::size_t>(which)]) {
      input->evaluate(access_, value);
    }
  }
  bool connected(In which) const { return inputs_[static_cast<std::size_t>(which)] != nullptr; }

  // What a shadow ray's filter reads, in the order channels() evaluates it.
  template <class R>
  void transmission(R &r) const {
    (*this)(In::Colour, r.color);
    (*this)(In::Transparency, &r.transparency);
    (*this)(In::ColourFilter, &r.colorFL);
    // Material is evaluated here only for its transparency, and it starts from the transparency
    // already set, so a material that leaves it alone keeps it.
    if (connected(In::Material)) {
      LWNodalMaterial material{};
      material.transparency = r.transparency;
      (*this)(In::Material, &material);
      r.transparency = material.transparency;
    }
  }

  template <class R>
  void channels(R &r) const {
    // The shading outputs and the transparency are gathered into one material first, so the
    // Material input and then the four shading inputs can change them before they are copied back.
    LWNodalMaterial material{};
    fields::copy(material.diffuse, r.diffuseShade);
    fields::copy(material.specular, r.specularShade);
    fields::copy(material.reflection, r.reflectionShade);
    fields::copy(material.refraction, r.refractionShade);
    material.transparency = r.transparency;

    (*this)(In::Colour, r.color);
    (*this)(In::Luminosity, &r.luminous);
    (*this)(In::Diffuse, &r.diffuse);
    (*this)(In::Specular, &r.specular);
    if (connected(In::Glossiness)) {
      // Glossiness is kept as its reciprocal, roughness, so it is converted both ways: roughness
      // 2.5 gives the graph 0.4, and a result of 0.5 becomes roughness 2.
      double glossiness = 1.0 / r.roughness;
      (*this)(In::Glossiness, &glossiness);
      r.roughness = 1.0 / glossiness;
    }
    (*this)(In::Reflection, &r.mirror);
    (*this)(In::Transparency, &material.transparency);
    (*this)(In::RefractionIndex, &r.eta);
    (*this)(In::Translucency, &r.translucency);
    (*this)(In::Normal, r.wNorm);
    (*this)(In::ColourHighlights, &r.colorHL);
    (*this)(In::ColourFilter, &r.colorFL);
    (*this)(In::DiffuseSharpness, &r.difSharpness);
    (*this)(In::AdditiveTransparency, &r.addTransparency);
    (*this)(In::ReflectionBlurring, &r.reflectionBlur);
    (*this)(In::RefractionBlurring, &r.refractionBlur);
    (*this)(In::Material, &material);
    (*this)(In::DiffuseShading, material.diffuse);
    (*this)(In::SpecularShading, material.specular);
    (*this)(In::ReflectionShading, material.reflection);
    (*this)(In::RefractionShading, material.refraction);

    // The shading inputs run after Material, so a connected Diffuse Shading replaces whatever the
    // material wrote; the results then go back into the record.
    fields::copy(r.diffuseShade, material.diffuse);
    fields::copy(r.specularShade, material.specular);
    fields::copy(r.reflectionShade, material.reflection);
    fields::copy(r.refractionShade, material.refraction);
    r.transparency = material.transparency;

    // A connected Colour Override sets replacement_percentage to 1 along with the evaluated
    // colour; when it is unconnected, both fields keep their values.
    if (connected(In::ColourOverride)) {
      double colour[3] = {0, 0, 0};
      (*this)(In::ColourOverride, colour);
      r.replacement_percentage = 1.0;
      fields::copy(r.replacement_color, colour);
    }
  }

 private:
  const std::array<const nodes::Input *, kSurfaceInputCount> &inputs_;
  LWNodalAccess *access_;
};

}  // namespace

const std::array<RootChannel, kSurfaceInputCount> &surfaceRootChannels() {
  // Index i here pairs with In(i) in SurfaceGraph, so this order must match SurfaceInput.
  static const std::array<RootChannel, kSurfaceInputCount> channels = {{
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
  return channels;
}

std::string surfaceEditorTitle(const scene::Surface &surface) {
  return surface.name + " (" + surface.objectFile + ")";
}

std::string createSurfaceEditor(scene::Surface &surface, std::vector<std::string> *problems,
                                std::vector<std::string> *passedOver) {
  nodes::NodeSystem &system = nodes::NodeSystem::instance();
  // An editor that already exists for the surface is kept and its data is not reloaded; a stale id
  // leads to a new editor.
  if (surface.nodes.editor && system.findEditor(surface.nodes.editor)) return {};
  nodes::NodeEditor &editor = system.createEditor(surfaceEditorTitle(surface), kRootName);
  for (const RootChannel &channel : surfaceRootChannels()) {
    // The root inputs are added in table order, before any saved data is loaded.
    editor.addRootInput(channel.type, channel.name, nullptr);
  }
  surface.nodes.editor = editor.id();
  // The surface's enabled flag becomes editor state 1 or 0.
  editor.setState(surface.nodes.enabled ? 1 : 0);
  // A surface with no saved node data gets an empty editor and no error.
  if (surface.nodes.data.empty()) return {};
  return readBlocks(
      surface.nodes.data, editor.describe(),
      [&](const LWLoadState &state) { return editor.load(state); }, problems, passedOver);
}

std::string saveSurfaceEditor(scene::Surface &surface) {
  nodes::NodeEditor *editor = nodes::NodeSystem::instance().findEditor(surface.nodes.editor);
  if (!editor) return {};
  // The editor's state is copied back into enabled before the data is rewritten.
  surface.nodes.enabled = editor->state() != 0;
  return writeBlocks(surface.nodes.data,
                     [&](const LWSaveState &state) { return editor->save(state); });
}

SurfaceGraph::SurfaceGraph(const nodes::NodeEditor &editor) {
  const auto &channels = surfaceRootChannels();
  for (std::size_t i = 0; i < kSurfaceInputCount; ++i) {
    // inputs_[i] stays null for any channel that connectedInput rejects.
    inputs_[i] = connectedInput(editor, channels[i]);
    if (!inputs_[i]) continue;
    anyConnected_ = true;
    // suppliedShading_ gathers the flags of every connected input, such as all four from Material.
    suppliedShading_ |= shadingFlag(static_cast<In>(i));
  }
}

bool SurfaceGraph::setsTransparency() const {
  // Either input can change transparency, as channels() and transmission() both show.
  return input(In::Transparency) || input(In::Material);
}

namespace {

// The record's channels that `write` sets from the graph, unless the graph's
// "Override" input switches it off for this sample.
template <class Inputs, class Write>
void applyUnlessOverridden(const Inputs &inputs, ShaderRecord &record, Write write) {
  // The nodal access comes from this record, so the inputs evaluate against this record's sample.
  NodalRecord nodal(record);
  Application evaluate(inputs, nodal.access());
  // Override starts at 1, so an unconnected Override keeps the graph on, and only an evaluated 0
  // skips every other channel.
  int enabled = 1;
  evaluate(In::Override, &enabled);
  if (enabled == 0) return;
  record.visit([&](auto &r) { write(evaluate, r); });
}

}  // namespace

void SurfaceGraph::apply(ShaderRecord &record) const {
  // When no input is connected nothing is evaluated, not even Override.
  if (!anyConnected_) return;
  applyUnlessOverridden(inputs_, record, [](auto &evaluate, auto &r) { evaluate.channels(r); });
}

void SurfaceGraph::applyTransmission(ShaderRecord &record) const {
  if (!anyConnected_) return;
  applyUnlessOverridden(inputs_, record, [](auto &evaluate, auto &r) { evaluate.transmission(r); });
}

}  // namespace host::shading
