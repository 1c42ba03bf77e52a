// A surface's own node graph: the channels its root offers, the editor the
// host makes for it, and its application to one sample.
#ifndef HOST_SHADING_SURFACE_GRAPH_H
#define HOST_SHADING_SURFACE_GRAPH_H

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <lwsdk/node.h>

#include "host/nodes/editor.h"
#include "host/scene/surface.h"
#include "host/shading/shader_record.h"

namespace host::shading {

// The root inputs of a surface graph, in the order the user sees them: the
// list the module's global graph offers, so that a graph means the same in
// either place.
enum class SurfaceInput : std::size_t {
  Colour,
  Diffuse,
  Luminosity,
  Specular,
  Glossiness,  // 1 / roughness
  Reflection,
  Transparency,
  RefractionIndex,
  Translucency,
  Normal,
  ColourHighlights,
  ColourFilter,
  DiffuseSharpness,
  AdditiveTransparency,
  ReflectionBlurring,
  RefractionBlurring,
  Override,  // integer: 0 leaves the sample untouched
  DiffuseShading,
  SpecularShading,
  ReflectionShading,
  RefractionShading,
  Material,
  ColourOverride,  // the replacement colour, at 100 %
};
inline constexpr std::size_t kSurfaceInputCount = 23;

struct RootChannel {
  const char *name;  // "Colour", "Diffuse", ... "Colour Override"
  ConnectionType type;
};

// Indexed by SurfaceInput.
const std::array<RootChannel, kSurfaceInputCount> &surfaceRootChannels();

// The title of a surface's editor: "Rubber (Objects/Ball.lwo)".
std::string surfaceEditorTitle(const scene::Surface &surface);

// Makes the surface's editor (root "Surface" with the root channels) unless
// it has one, hands it the saved graph of surface.nodes.data and sets its
// state from surface.nodes.enabled. Returns the graph's load error ("" when
// none; the editor then stays, empty). Mistakes of the data that the load
// passed over go to `problems`, blocks it never asked for to `passedOver`
// when given (see readBlocks). Main thread.
std::string createSurfaceEditor(scene::Surface &surface,
                                std::vector<std::string> *problems = nullptr,
                                std::vector<std::string> *passedOver = nullptr);
// Writes the editor's graph and state back into surface.nodes. Returns the
// save error ("" when none, or when the surface has no editor).
std::string saveSurfaceEditor(scene::Surface &surface);

// A surface graph ready for a frame: its connected root inputs, found by
// name once. Made on the main thread while the graph does not change, then
// read by any number of render threads.
class SurfaceGraph {
 public:
  // Nothing applies.
  SurfaceGraph() = default;
  // The editor's connected root inputs of the channels' names and types;
  // inputs missing from the root count as unconnected.
  explicit SurfaceGraph(const nodes::NodeEditor &editor);

  bool empty() const { return !anyConnected_; }
  // The LWSHF_*SHADE flags of the shading colours the graph supplies.
  unsigned int suppliedShading() const { return suppliedShading_; }
  // Whether the graph may set the transparency ("Transparency" or
  // "Material" connected): else a surface opaque on its own stays opaque.
  bool setsTransparency() const;

  // Writes the connected channels into the record, as the module's global
  // shader writes its graph's: "Override" first (0 leaves everything), then
  // the channels in the root's order, the shading colours and "Material"
  // into the record's shading colours and transparency, and "Colour
  // Override" as the replacement colour at 100 %. Allocates nothing.
  void apply(ShaderRecord &record) const;
  // For a shadow ray's sample: only what decides how much light passes,
  // "Override" first, then "Colour", "Transparency", "Colour Filter" and
  // the transparency of "Material"; the other channels keep their values.
  void applyTransmission(ShaderRecord &record) const;

 private:
  const nodes::Input *input(SurfaceInput which) const {
    return inputs_[static_cast<std::size_t>(which)];
  }

  std::array<const nodes::Input *, kSurfaceInputCount> inputs_{};
  bool anyConnected_ = false;
  unsigned int suppliedShading_ = 0;
};

}  // namespace host::shading

#endif
