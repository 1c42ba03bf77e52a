// A surface of an object file: the channel values the renderer shades with,
// the surface's own node editor and the shaders attached to it.
#ifndef HOST_SCENE_SURFACE_H
#define HOST_SCENE_SURFACE_H

#include <string>
#include <string_view>
#include <vector>

#include <lwsdk/types.h>

#include "host/blocks/block.h"
#include "host/scene/handle.h"
#include "host/scene/server_slot.h"
#include "host/scene/vec.h"

namespace host::scene {

// The surface editor's values. Levels are fractions (1.0 is 100 %).
struct SurfaceChannels {
  Vec3 color{0.8, 0.8, 0.8};
  double luminosity = 0.0;
  double diffuse = 1.0;
  double specular = 0.0;
  double glossiness = 0.4;
  double reflection = 0.0;  // the mirror level
  double transparency = 0.0;
  double refractionIndex = 1.0;
  double translucency = 0.0;
  double bump = 1.0;  // bump amplitude
  double colorHighlights = 0.0;
  double colorFilter = 0.0;
  double diffuseSharpness = 0.0;
  double additiveTransparency = 0.0;
  double reflectionBlurring = 0.0;
  double refractionBlurring = 0.0;
  bool smoothing = false;
  double smoothingAngle = 89.5;  // degrees

  bool operator==(const SurfaceChannels &other) const;
};

// A number channel by its "Surface Functions 3" name (SURF_COLOR, ...):
// its values (3 for a colour, else 1), or null for an unknown name.
const double *channelValues(const SurfaceChannels &channels, std::string_view name);

// The surface's own node graph. The editor is created by the node system of
// a later stage; until then the slot keeps the editor's enabled switch and
// the graph's saved blocks.
struct NodeEditorSlot {
  NodeEditorID editor = nullptr;
  bool enabled = false;
  std::vector<blocks::Block> data;
  // Where the scene file gives the graph, for messages; not part of the value.
  std::string where;

  bool operator==(const NodeEditorSlot &other) const;
};

struct Surface {
  // What owns memory comes first and together (see Item).
  std::string name;
  std::string objectFile;  // the file name of the object file it belongs to
  // Attached shaders in order (class "ShaderHandler").
  std::vector<ServerSlot> shaders;
  NodeEditorSlot nodes;
  Handle handle = 0;  // the LWSurfaceID plug-ins see
  SurfaceChannels channels;
};

}  // namespace host::scene

#endif
