// What lighting inside a node graph costs a render, through the real module:
// frames of a scene whose surfaces shadow each other under three lights,
// lit by DiffuseShading and SpecularShading nodes through Light Group nodes,
// at the application's ray depth and at depth 1, with the nodes in the
// module's global graph and in each surface's own graph; and the example
// with selection and light groups against the plain one. A shadow ray asks
// the surfaces it meets only how much light passes, so none of these should
// grow with the ray depth. One render thread, 96 x 72, one sample per pixel.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include <host/host.h>
#include <host/render/frame_renderer.h>
#include <host/render/render_scene.h>
#include <host/render/tile_pool.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/module_hooks.h>
#include <host/shading/record_layout.h>
#include <host/shading/scene_instances.h>

#include "bench_program.h"
#include "crates_scene.h"

namespace {

using namespace host;

constexpr int kWidth = 96, kHeight = 72;
constexpr double kFramesPerSecond = 30.0;
constexpr int kDepthPairs = 60;
constexpr const char *kSelective = TESSALINE_SOURCE_DIR "/examples/selective.scene";
constexpr const char *kSimple = TESSALINE_SOURCE_DIR "/examples/simple.scene";

enum class Scene { GlobalGraph, SurfaceGraphs, Selective, Simple };

scene::Scene &load(Scene which) {
  SceneServices &services = SceneServices::instance();
  switch (which) {
    case Scene::GlobalGraph:
      return services.setScene(scene::readScene(bench::cratesScene(true), "crates-global.scene"));
    case Scene::SurfaceGraphs:
      return services.setScene(scene::readScene(bench::cratesScene(false), "crates-surface.scene"));
    case Scene::Selective:
      return services.loadScene(kSelective);
    case Scene::Simple:
      return services.loadScene(kSimple);
  }
  throw std::logic_error("no such scene");
}

render::FrameSettings settings() {
  render::FrameSettings made;
  made.width = kWidth;
  made.height = kHeight;
  return made;
}

// A scene loaded and made ready to render, on one render thread, and taken
// down again (its instances first, while the scene is still current).
class Render {
 public:
  Render(Scene which, int rayDepth)
      : scene_(load(which)),
        view_(render::buildRenderScene(scene_)),
        pool_(1),
        renderer_(view_, pool_, settings()),
        hooks_(scene_, view_, shading::layoutFor(Host::instance().identity())) {
    hooks_.setRayDepth(rayDepth);
  }
  ~Render() { shading::SceneInstances::instance().clear(); }
  Render(const Render &) = delete;
  Render &operator=(const Render &) = delete;

  void setRayDepth(int depth) { hooks_.setRayDepth(depth); }

  // One frame, from the render-start event to the render-finish event.
  render::Image frame() {
    render::Image image;
    renderer_.renderSequence({0}, kFramesPerSecond, hooks_,
                             [&image](int, const render::Image &made) { image = made; });
    return image;
  }

 private:
  scene::Scene &scene_;
  const render::RenderScene view_;
  render::TilePool pool_;
  const render::FrameRenderer renderer_;
  shading::ModuleHooks hooks_;
};

// Frames at the application's ray depth.
void frames(benchmark::State &state, Scene which) {
  try {
    Render render(which, shading::kDefaultRayDepth);
    for (auto _ : state) benchmark::DoNotOptimize(render.frame().pixels().data());
    state.counters["samples/s"] = benchmark::Counter(
        double(kWidth) * kHeight * double(state.iterations()), benchmark::Counter::kIsRate);
  } catch (const std::exception &error) {
    state.SkipWithError(error.what());
  }
}

void GlobalGraphDepth16(benchmark::State &state) {
  frames(state, Scene::GlobalGraph);
}
void SurfaceGraphsDepth16(benchmark::State &state) {
  frames(state, Scene::SurfaceGraphs);
}
void SelectiveScene(benchmark::State &state) {
  frames(state, Scene::Selective);
}
void SimpleScene(benchmark::State &state) {
  frames(state, Scene::Simple);
}

// Rendering runs on the pool's worker: the calling thread's CPU time would
// miss it.
BENCHMARK(GlobalGraphDepth16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SurfaceGraphsDepth16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SelectiveScene)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SimpleScene)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ray depth 16 against 1, from frames of the one loaded scene taken in
// turn at each depth (the order swapped every pair), so that whatever else
// the machine does at a moment falls on both sides alike: each side is its
// fastest frame. Repetitions of whole benchmarks a fifth of a second long
// leave each side to its own moments, and on a shared machine the two
// fastest then differ by more than the goal allows.
double depthRatio(int pairs) {
  Render render(Scene::GlobalGraph, 1);
  double fastest[2] = {1e30, 1e30};  // depth 1, the application's depth
  for (int pair = 0; pair < pairs; ++pair) {
    for (int turn = 0; turn < 2; ++turn) {
      const int side = (pair + turn) % 2;
      render.setRayDepth(side == 0 ? 1 : shading::kDefaultRayDepth);
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(render.frame().pixels().data());
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      fastest[side] = std::min(fastest[side], took.count());
    }
  }
  return fastest[1] / fastest[0];
}

// The figures mean something only if every scene renders with the module
// and shows light, and the two crates scenes show the same picture.
void requireLitFrames() {
  const Scene scenes[] = {Scene::GlobalGraph, Scene::SurfaceGraphs, Scene::Selective,
                          Scene::Simple};
  render::Image crates[2];
  for (Scene which : scenes) {
    Render render(which, shading::kDefaultRayDepth);
    const render::Image image = render.frame();
    if (!Host::instance().messages().records().empty()) {
      throw std::runtime_error("the host reported a problem rendering a scene with the module");
    }
    bool lit = false;
    for (const render::Colour &pixel : image.pixels()) lit = lit || pixel.r > 0.0f;
    if (!lit) throw std::runtime_error("a scene rendered all black");
    if (which == Scene::GlobalGraph) crates[0] = image;
    if (which == Scene::SurfaceGraphs) crates[1] = image;
  }
  if (crates[0].pixels() != crates[1].pixels()) {
    throw std::runtime_error(
        "the global graph and the surface graphs light the crates differently");
  }
}

}  // namespace

int main(int argc, char **argv) {
  bench::BenchProgram program(argc, argv, bench::sideBySide(7, "0.2"));
  if (!program.start()) return 1;
  bench::RatioReporter &reporter = program.reporter();
  try {
    requireLitFrames();
  } catch (const std::exception &error) {
    program.fail(error.what());
    return 1;
  }
  reporter.runBenchmarks();
  std::printf(
      "\nTime per sample (real time, one render thread; ray depths: fastest of %d frames\n"
      "each, taken in turn; the others: fastest of the repetitions):\n",
      kDepthPairs);
  double depth = -1.0;
  try {
    depth = depthRatio(kDepthPairs);
  } catch (const std::exception &error) {
    program.fail(error.what());
  }
  reporter.check("lit global graph: ray depth 16 vs ray depth 1", depth, 1.1, "x");
  reporter.checkRatio("lit global graph vs the same nodes in each surface's graph",
                      "GlobalGraphDepth16/real_time", "SurfaceGraphsDepth16/real_time", 1.3);
  reporter.checkRatio("selective example vs simple example", "SelectiveScene/real_time",
                      "SimpleScene/real_time", 2.0);
  return 0;
}
