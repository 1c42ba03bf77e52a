// The override benchmarks' world: one lit surface shaded through the real
// module file, with the module's master, shader and graphs set up as each
// case asks (the host alone, the master switched off, an empty global
// graph, a constant in every global root input, or those constants in the
// surface's own graph without the module). One thread, host version 11.0.
#ifndef BENCH_LIT_SURFACE_H
#define BENCH_LIT_SURFACE_H

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include <host/host.h>
#include <host/nodes/editor.h>
#include <host/nodes/graph_builder.h>
#include <host/nodes/native_nodes.h>
#include <host/nodes/node_system.h>
#include <host/scene/scene.h>
#include <host/services/scene_services.h>
#include <host/shading/render_sequence.h>
#include <host/shading/surface_graph.h>

namespace bench {

constexpr const char *kGlobalGraphTitle = "tessaline: Global Surface Override";

enum class Setup {
  NoOverride,                // the host's lighting alone
  OverrideDisabled,          // master switched off, shader attached
  OverrideNothingConnected,  // master on, shader attached, empty global graph
  OverrideAllConstants,      // master on, a constant in every global root input
  SurfaceGraphAllConstants,  // no module: the constants in the surface's graph
};

// A constant for the root input of that name and type: values a surface
// could really have, so that neither graph takes an unusual path (no
// refraction, no mirror, upright normal). Unlisted inputs get zero.
inline host::nodes::NativeRecipe constantFor(const host::shading::RootChannel &channel) {
  const std::string name = channel.name;
  switch (channel.type) {
    case NOT_COLOR:
      if (name == "Colour") return host::nodes::constantColour(0.8, 0.3, 0.2);
      if (name == "Diffuse Shading") return host::nodes::constantColour(0.4, 0.3, 0.2);
      if (name == "Specular Shading") return host::nodes::constantColour(0.1, 0.1, 0.1);
      if (name == "Colour Override") return host::nodes::constantColour(0.2, 0.4, 0.6);
      return host::nodes::constantColour(0, 0, 0);
    case NOT_SCALAR:
      if (name == "Diffuse") return host::nodes::constantScalar(0.8);
      if (name == "Specular") return host::nodes::constantScalar(0.3);
      if (name == "Glossiness") return host::nodes::constantScalar(0.5);
      if (name == "Refraction Index") return host::nodes::constantScalar(1.0);
      return host::nodes::constantScalar(0.0);
    case NOT_VECTOR:
      return host::nodes::constantVector(0, 1, 0);
    case NOT_INTEGER:
      return host::nodes::constantInt(1);  // "Override": on
    case NOT_MATERIAL:
      return host::nodes::materialMaker();
    default:
      throw std::runtime_error(std::string("no constant for root input ") + channel.name);
  }
}

// One constant node per root input, each connected to its input: the graph
// both the global override and the surface graph are measured with.
template <class Channels>
inline void connectConstantToEveryInput(host::nodes::NodeEditor &editor, const Channels &channels) {
  host::nodes::GraphBuilder graph(editor);
  const std::string root = editor.root().name();
  for (const host::shading::RootChannel &channel : channels) {
    const std::string node = std::string(channel.name) + " value";
    const char *output = channel.type == NOT_MATERIAL ? "Material" : "Out";
    graph.add(constantFor(channel), node).connect(node, output, root, channel.name);
  }
}

inline host::scene::ServerSlot moduleSlot(const char *className, bool enabled) {
  host::scene::ServerSlot slot;
  slot.className = className;
  slot.name = "veskTessaline";
  slot.enabled = enabled;
  return slot;
}

inline host::nodes::NodeEditor &globalGraph() {
  host::nodes::NodeEditor *editor =
      host::nodes::NodeSystem::instance().editorTitled(kGlobalGraphTitle);
  if (!editor) throw std::runtime_error("the module made no global graph");
  return *editor;
}

// The global graph's root offers the surface graph's inputs, name for name
// and type for type; otherwise the two graphs measured would differ.
inline void requireSameRootInputs(const host::nodes::NodeEditor &editor) {
  const auto &inputs = editor.root().inputs();
  const auto &channels = host::shading::surfaceRootChannels();
  bool same = inputs.size() == channels.size();
  for (std::size_t i = 0; same && i < inputs.size(); ++i) {
    same = inputs[i]->name() == channels[i].name && inputs[i]->type() == channels[i].type;
  }
  if (!same) {
    throw std::runtime_error("the global graph's root inputs are not the surface graph's");
  }
}

// One surface of the current scene under four lights, in a frame begun for
// host version 11.0, with the module's master, shader and graphs as `setup`
// asks. The render sequence runs as the renderer drives it; the frame stays
// open until the world goes.
class LitSurface {
 public:
  explicit LitSurface(Setup setup) {
    host::Host::instance().reset();
    host::Host::instance().identity().setVersion(11, 0);
    host::scene::Scene &scene = host::SceneServices::instance().scene();
    host::scene::ObjectFile &file = scene.addObjectFile("Floor.lwo");
    scene.addObject("Floor", "Floor.lwo");
    surface_ = &scene.addSurface(file, "Floor");
    surface_->channels.specular = 0.5;
    for (int i = 0; i < 4; ++i) {
      host::scene::Item &light =
          scene.addItem(host::scene::ItemType::Light, "Light " + std::to_string(i));
      light.light.type = i % 2 ? host::scene::LightType::Point : host::scene::LightType::Distant;
      light.transform.position = {double(i), 2.0, 0.0};
      light.transform.rotation = {0.0, 60.0 + i, 0.0};
    }
    const bool module = setup != Setup::NoOverride && setup != Setup::SurfaceGraphAllConstants;
    if (module) {
      scene.masters() = {moduleSlot("MasterHandler", setup != Setup::OverrideDisabled)};
      surface_->shaders = {moduleSlot("ShaderHandler", true)};
    }
    if (setup == Setup::SurfaceGraphAllConstants) {
      surface_->nodes.enabled = true;
      const std::string error = host::shading::createSurfaceEditor(*surface_);
      if (!error.empty()) throw std::runtime_error(error);
      connectConstantToEveryInput(
          *host::nodes::NodeSystem::instance().findEditor(surface_->nodes.editor),
          host::shading::surfaceRootChannels());
    }

    render_ =
        std::make_unique<host::shading::RenderSequence>(scene, host::shading::RecordLayout::V96);
    render_->beginRender();
    // An instance the host could not make would leave a cheaper render.
    if (!host::Host::instance().messages().records().empty()) {
      throw std::runtime_error("the host could not make the module's instances");
    }
    // The master makes its graph with its instance, so only now.
    if (module) requireSameRootInputs(globalGraph());
    if (setup == Setup::OverrideAllConstants) {
      connectConstantToEveryInput(globalGraph(), host::shading::surfaceRootChannels());
    }
    render_->beginFrame(1, 0.0);

    sample_.surface = surface_;
    sample_.normal = sample_.geometricNormal = {0.0, 1.0, 0.0};
    sample_.raySource = {0.0, 3.0, 3.0};
  }

  ~LitSurface() {
    render_->endFrame();
    render_->endRender();
    render_.reset();
    host::Host::instance().reset();
  }

  LitSurface(const LitSurface &) = delete;
  LitSurface &operator=(const LitSurface &) = delete;

  // The sample at (x, 0, 0) on the surface, seen from above and in front.
  host::scene::Vec3 shadeAt(double x) {
    sample_.position = {x, 0.0, 0.0};
    sample_.rayLength = std::sqrt(x * x + 18.0);
    return render_->shade(sample_);
  }

 private:
  host::scene::Surface *surface_ = nullptr;
  std::unique_ptr<host::shading::RenderSequence> render_;
  host::shading::Sample sample_;
};

}  // namespace bench

#endif
