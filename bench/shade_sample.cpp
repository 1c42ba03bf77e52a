// Samples per second through the host's shading of one sample: the lighting
// model alone under a few lights, and with a small surface graph of native
// nodes in front of it. One thread; the render threads share nothing.
#include <benchmark/benchmark.h>

#include <host/nodes/graph_builder.h>
#include <host/nodes/node_system.h>
#include <host/scene/scene.h>
#include <host/shading/frame_shading.h>
#include <host/shading/scene_instances.h>
#include <host/shading/shading_nodes.h>

namespace {

using namespace host;

// The scene both benchmarks shade. It has one floor surface with specular 0.5 and four lights,
// distant and point in turn, at x = 0 to 3. With a graph, a red-blue mixer at 0.5 feeds a Diffuse
// node's Colour, and that feeds the Surface node's Diffuse Shading.
struct LitFloor {
  scene::Scene scene;
  scene::Surface *floor = nullptr;

  explicit LitFloor(bool withGraph) {
    scene::ObjectFile &file = scene.addObjectFile("Floor.lwo");
    floor = &scene.addSurface(file, "Floor");
    floor->channels.specular = 0.5;
    for (int i = 0; i < 4; ++i) {
      scene::Item &light = scene.addItem(scene::ItemType::Light, "Light");
      light.light.type = i % 2 ? scene::LightType::Point : scene::LightType::Distant;
      light.transform.position = {double(i), 2.0, 0.0};
      light.transform.rotation = {0.0, 60.0 + i, 0.0};
    }
    // Without a graph, the floor's nodes are left as made, so only the lighting model shades it.
    if (!withGraph) return;
    floor->nodes.enabled = true;
    shading::createSurfaceEditor(*floor);
    nodes::GraphBuilder(*nodes::NodeSystem::instance().findEditor(floor->nodes.editor))
        .add(shading::diffuseShading(), "Diffuse")
        .add(nodes::mixer(nodes::TypedValue::colour(1, 0, 0), nodes::TypedValue::colour(0, 0, 1),
                          0.5),
             "Mix")
        .connect("Mix", "Out", "Diffuse", "Colour")
        .connect("Diffuse", "Colour", "Surface", "Diffuse Shading");
  }
  // The node system is one instance shared by both benchmarks. Resetting it when each floor goes
  // means the next run starts without this run's editor.
  ~LitFloor() { nodes::NodeSystem::instance().reset(); }
};

void shadeSamples(benchmark::State &state, bool withGraph) {
  const LitFloor world(withGraph);
  const shading::FrameShading frame(world.scene, shading::SceneInstances::instance(),
                                    shading::RecordLayout::V96);
  shading::Sample sample;
  sample.surface = world.floor;
  sample.raySource = {0, 3, 3};
  int i = 0;
  for (auto _ : state) {
    // i & 1023 wraps at 1024, so x cycles from 0 to 1.023 in steps of 0.001. Each sample is shaded
    // at a new point, but all stay on a short strip.
    sample.position = {0.001 * (i & 1023), 0, 0};
    benchmark::DoNotOptimize(frame.shade(sample));
    ++i;
  }
  // kIsRate divides the iteration count by the run's time, giving samples per second.
  state.counters["samples/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void LightingModelOnly(benchmark::State &state) {
  shadeSamples(state, false);
}
void WithSurfaceGraph(benchmark::State &state) {
  shadeSamples(state, true);
}

BENCHMARK(LightingModelOnly);
BENCHMARK(WithSurfaceGraph);

}  // namespace

BENCHMARK_MAIN();
