// What the global override costs per shading sample, through the real
// module file: one lit surface shaded by the host alone, with the module's
// master switched off, with an empty global graph, and with a constant in
// every root input of the global graph; and, without the module, the same
// constants in the surface's own graph, which is what a user would build
// instead. One thread, host version 11.0.
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <host/host.h>
#include <host/nodes/editor.h>
#include <host/nodes/graph_builder.h>
#include <host/nodes/native_nodes.h>
#include <host/nodes/node_system.h>
#include <host/paths.h>
#include <host/scene/scene.h>
#include <host/services/scene_services.h>
#include <host/shading/render_sequence.h>
#include <host/shading/surface_graph.h>

#include "bench_program.h"

namespace {

using namespace host;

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
nodes::NativeRecipe constantFor(const shading::RootChannel &channel) {
  const std::string name = channel.name;
  switch (channel.type) {
    case NOT_COLOR:
      if (name == "Colour") return nodes::constantColour(0.8, 0.3, 0.2);
      if (name == "Diffuse Shading") return nodes::constantColour(0.4, 0.3, 0.2);
      if (name == "Specular Shading") return nodes::constantColour(0.1, 0.1, 0.1);
      if (name == "Colour Override") return nodes::constantColour(0.2, 0.4, 0.6);
      return nodes::constantColour(0, 0, 0);
    case NOT_SCALAR:
      if (name == "Diffuse") return nodes::constantScalar(0.8);
      if (name == "Specular") return nodes::constantScalar(0.3);
      if (name == "Glossiness") return nodes::constantScalar(0.5);
      if (name == "Refraction Index") return nodes::constantScalar(1.0);
      return nodes::constantScalar(0.0);
    case NOT_VECTOR:
      return nodes::constantVector(0, 1, 0);
    case NOT_INTEGER:
      return nodes::constantInt(1);  // "Override": on
    case NOT_MATERIAL:
      return nodes::materialMaker();
    default:
      throw std::runtime_error(std::string("no constant for root input ") + channel.name);
  }
}

// One constant node per root input, each connected to its input: the graph
// both the global override and the surface graph are measured with.
template <class Channels>
void connectConstantToEveryInput(nodes::NodeEditor &editor, const Channels &channels) {
  nodes::GraphBuilder graph(editor);
  const std::string root = editor.root().name();
  for (const shading::RootChannel &channel : channels) {
    const std::string node = std::string(channel.name) + " value";
    const char *output = channel.type == NOT_MATERIAL ? "Material" : "Out";
    graph.add(constantFor(channel), node).connect(node, output, root, channel.name);
  }
}

scene::ServerSlot moduleSlot(const char *className, bool enabled) {
  scene::ServerSlot slot;
  slot.className = className;
  slot.name = "veskTessaline";
  slot.enabled = enabled;
  return slot;
}

nodes::NodeEditor &globalGraph() {
  nodes::NodeEditor *editor = nodes::NodeSystem::instance().editorTitled(kGlobalGraphTitle);
  if (!editor) throw std::runtime_error("the module made no global graph");
  return *editor;
}

// The global graph's root offers the surface graph's inputs, name for name
// and type for type; otherwise the two graphs measured would differ.
void requireSameRootInputs(const nodes::NodeEditor &editor) {
  const auto &inputs = editor.root().inputs();
  const auto &channels = shading::surfaceRootChannels();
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
    Host::instance().reset();
    Host::instance().identity().setVersion(11, 0);
    scene::Scene &scene = SceneServices::instance().scene();
    scene::ObjectFile &file = scene.addObjectFile("Floor.lwo");
    scene.addObject("Floor", "Floor.lwo");
    surface_ = &scene.addSurface(file, "Floor");
    surface_->channels.specular = 0.5;
    for (int i = 0; i < 4; ++i) {
      scene::Item &light = scene.addItem(scene::ItemType::Light, "Light " + std::to_string(i));
      light.light.type = i % 2 ? scene::LightType::Point : scene::LightType::Distant;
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
      const std::string error = shading::createSurfaceEditor(*surface_);
      if (!error.empty()) throw std::runtime_error(error);
      connectConstantToEveryInput(*nodes::NodeSystem::instance().findEditor(surface_->nodes.editor),
                                  shading::surfaceRootChannels());
    }

    render_ = std::make_unique<shading::RenderSequence>(scene, shading::RecordLayout::V96);
    render_->beginRender();
    // An instance the host could not make would leave a cheaper render.
    if (!Host::instance().messages().records().empty()) {
      throw std::runtime_error("the host could not make the module's instances");
    }
    // The master makes its graph with its instance, so only now.
    if (module) requireSameRootInputs(globalGraph());
    if (setup == Setup::OverrideAllConstants) {
      connectConstantToEveryInput(globalGraph(), shading::surfaceRootChannels());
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
    Host::instance().reset();
  }

  LitSurface(const LitSurface &) = delete;
  LitSurface &operator=(const LitSurface &) = delete;

  // The sample at (x, 0, 0) on the surface, seen from above and in front.
  scene::Vec3 shadeAt(double x) {
    sample_.position = {x, 0.0, 0.0};
    sample_.rayLength = std::sqrt(x * x + 18.0);
    return render_->shade(sample_);
  }

 private:
  scene::Surface *surface_ = nullptr;
  std::unique_ptr<shading::RenderSequence> render_;
  shading::Sample sample_;
};

void shadeSamples(benchmark::State &state, Setup setup) {
  try {
    LitSurface world(setup);
    // Anything the first sample on a thread sets up stays out of the timing.
    benchmark::DoNotOptimize(world.shadeAt(0.0));
    int i = 0;
    for (auto _ : state) {
      benchmark::DoNotOptimize(world.shadeAt(0.001 * (i & 1023)));
      ++i;
    }
    state.counters["samples/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  } catch (const std::exception &error) {
    state.SkipWithError(error.what());
  }
}

void NoOverride(benchmark::State &state) {
  shadeSamples(state, Setup::NoOverride);
}
void OverrideDisabled(benchmark::State &state) {
  shadeSamples(state, Setup::OverrideDisabled);
}
void OverrideNothingConnected(benchmark::State &state) {
  shadeSamples(state, Setup::OverrideNothingConnected);
}
void OverrideAllConstants(benchmark::State &state) {
  shadeSamples(state, Setup::OverrideAllConstants);
}
void SurfaceGraphAllConstants(benchmark::State &state) {
  shadeSamples(state, Setup::SurfaceGraphAllConstants);
}

BENCHMARK(NoOverride);
BENCHMARK(OverrideDisabled);
BENCHMARK(OverrideNothingConnected);
BENCHMARK(OverrideAllConstants);
BENCHMARK(SurfaceGraphAllConstants);

scene::Vec3 firstSample(Setup setup) {
  LitSurface world(setup);
  return world.shadeAt(0.0);
}

// The figures mean nothing unless the connected graph reaches the sample
// and the two graphs give the same colour: "Colour Override" decides it.
bool overrideReachesTheSample() {
  try {
    const scene::Vec3 empty = firstSample(Setup::OverrideNothingConnected);
    const scene::Vec3 global = firstSample(Setup::OverrideAllConstants);
    const scene::Vec3 surface = firstSample(Setup::SurfaceGraphAllConstants);
    if (empty == global) {
      std::fprintf(stderr, "bench_override_cost: the global graph does not change the sample\n");
      return false;
    }
    if (global != surface) {
      std::fprintf(stderr,
                   "bench_override_cost: the global graph and the surface graph shade "
                   "differently\n");
      return false;
    }
    return true;
  } catch (const std::exception &error) {
    std::fprintf(stderr, "bench_override_cost: %s\n", error.what());
    return false;
  }
}

}  // namespace

int main(int argc, char **argv) {
  bench::BenchProgram program(argc, argv, bench::sideBySide(15, "0.05"));
  if (!program.start() || !overrideReachesTheSample()) return 1;
  bench::RatioReporter &reporter = program.reporter();
  reporter.runBenchmarks();
  std::printf("\nTime per sample (CPU, fastest of the repetitions):\n");
  reporter.checkRatio("override: master switched off vs no shader", "OverrideDisabled",
                      "NoOverride", 1.01);
  reporter.checkRatio("override: master on, nothing connected vs master off",
                      "OverrideNothingConnected", "OverrideDisabled", 1.03);
  reporter.checkRatio("override: 23 constants vs the same in the surface graph",
                      "OverrideAllConstants", "SurfaceGraphAllConstants", 1.03);
  reporter.printRatio("  all 23 global inputs connected vs no shader", "OverrideAllConstants",
                      "NoOverride");
  return 0;
}
