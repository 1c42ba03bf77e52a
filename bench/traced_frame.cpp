// Frames of the showcase with every ray it asks for traced: its mirror
// floor's blurred reflections, its glass ball's refractions, shadow rays
// through transparent surfaces, all shaded through the real module, with
// chains of reflection and refraction up to 4 bounces, at 320 x 240 with
// one sample per pixel, on 1 and 2 threads. Besides the time per frame:
// the rays cast into the tree per second on each core (camera rays,
// reflection and refraction rays, every leg of a shadow ray).
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include <benchmark/benchmark.h>

#include <host/host.h>
#include <host/paths.h>
#include <host/render/frame_renderer.h>
#include <host/render/render_scene.h>
#include <host/render/tile_pool.h>
#include <host/services/scene_services.h>
#include <host/shading/module_hooks.h>
#include <host/shading/record_layout.h>

#include "bench_program.h"

namespace {

using namespace host;

constexpr int kWidth = 320, kHeight = 240;
constexpr int kRayDepth = 4;
constexpr double kFramesPerSecond = 30.0;
constexpr const char *kScene = TESSALINE_SOURCE_DIR "/examples/showcase.scene";

const render::RenderScene *showcase = nullptr;

render::FrameSettings settings() {
  render::FrameSettings made;
  made.width = kWidth;
  made.height = kHeight;
  return made;
}

// One frame as `tessaline-host render --ray-depth 4` makes it; returns the
// rays shading cast.
std::uint64_t renderFrame(const render::FrameRenderer &renderer, shading::ModuleHooks &hooks) {
  std::uint64_t rays = 0;
  renderer.renderSequence({0}, kFramesPerSecond, hooks, [&](int, const render::Image &image) {
    benchmark::DoNotOptimize(image.pixels().data());
    rays = hooks.raysCast();
  });
  return rays;
}

void TracedFrames(benchmark::State &state) {
  const int threads = int(state.range(0));
  render::TilePool pool(threads);
  const render::FrameRenderer renderer(*showcase, pool, settings());
  shading::ModuleHooks hooks(SceneServices::instance().scene(), *showcase,
                             shading::layoutFor(Host::instance().identity()));
  hooks.setRayDepth(kRayDepth);
  double rays = 0.0;
  for (auto _ : state) {
    rays += double(renderFrame(renderer, hooks)) + double(kWidth) * kHeight;
  }
  state.counters["rays/s/core"] = benchmark::Counter(rays / threads, benchmark::Counter::kIsRate);
  state.counters["rays/frame"] = rays / double(state.iterations());
}
// Rated by wall-clock time, which is what more threads shorten.
BENCHMARK(TracedFrames)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The figures mean something only if the frame traced what it should.
void requireTracedRays() {
  render::TilePool pool(1);
  const render::FrameRenderer renderer(*showcase, pool, settings());
  shading::ModuleHooks hooks(SceneServices::instance().scene(), *showcase,
                             shading::layoutFor(Host::instance().identity()));
  hooks.setRayDepth(kRayDepth);
  const std::uint64_t rays = renderFrame(renderer, hooks);
  if (!Host::instance().messages().records().empty()) {
    throw std::runtime_error("the host could not render the showcase with the module");
  }
  if (rays < std::uint64_t(kWidth) * kHeight) {
    throw std::runtime_error("the showcase traced fewer rays than it has pixels");
  }
}

}  // namespace

int main(int argc, char **argv) {
  bench::BenchProgram program(argc, argv);
  if (!program.start()) return 1;
  bench::RatioReporter &reporter = program.reporter();
  int exitCode = 0;
  try {
    const render::RenderScene view =
        render::buildRenderScene(SceneServices::instance().loadScene(kScene));
    showcase = &view;
    requireTracedRays();
    reporter.runBenchmarks();
    std::printf("\n");
    // 1.8 or more is the aim on two free cores.
    reporter.checkRatioAtLeast("traced frame: speed-up of 2 threads over 1",
                               "TracedFrames/threads:1/real_time",
                               "TracedFrames/threads:2/real_time", 1.8);
    showcase = nullptr;
  } catch (const std::exception &error) {
    program.fail(error.what());
    exitCode = 1;
  }
  return exitCode;
}
