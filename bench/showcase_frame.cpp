// Whole frames of the showcase scene, rendered as the host program renders
// them: every surface shaded through the real module's shader and its
// global graph, at 320 x 240 with one sample per pixel, on 1 and 2 threads.
#include <cstdio>
#include <stdexcept>
#include <string>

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
// The host program's frame rate: the scene model keeps none.
constexpr double kFramesPerSecond = 30.0;
constexpr const char *kScene = TESSALINE_SOURCE_DIR "/examples/showcase.scene";

// The loaded scene and the renderer's view of it, made once in main.
const render::RenderScene *showcase = nullptr;

render::FrameSettings settings() {
  render::FrameSettings made;
  made.width = kWidth;
  made.height = kHeight;
  made.samplesPerPixel = 1;
  return made;
}

// One render of one frame, from the render-start event to the render-finish
// event, as `tessaline-host render` makes it.
render::Image renderShowcase(const render::FrameRenderer &renderer, shading::ModuleHooks &hooks) {
  render::Image image;
  renderer.renderSequence({0}, kFramesPerSecond, hooks,
                          [&image](int, const render::Image &rendered) { image = rendered; });
  return image;
}

void Frames(benchmark::State &state) {
  render::TilePool pool(int(state.range(0)));
  const render::FrameRenderer renderer(*showcase, pool, settings());
  shading::ModuleHooks hooks(SceneServices::instance().scene(), *showcase,
                             shading::layoutFor(Host::instance().identity()));
  for (auto _ : state) {
    const render::Image image = renderShowcase(renderer, hooks);
    benchmark::DoNotOptimize(image.pixels().data());
  }
  state.counters["samples/s"] = benchmark::Counter(
      double(kWidth) * kHeight * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Rated by wall-clock time, which is what more threads shorten.
BENCHMARK(Frames)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A black frame would mean the module's shading never ran (or the scene
// lost its lights): the figures would then measure nothing worth having.
void requireALitFrame() {
  render::TilePool pool(1);
  const render::FrameRenderer renderer(*showcase, pool, settings());
  shading::ModuleHooks hooks(SceneServices::instance().scene(), *showcase,
                             shading::layoutFor(Host::instance().identity()));
  const render::Image image = renderShowcase(renderer, hooks);
  if (!Host::instance().messages().records().empty()) {
    throw std::runtime_error("the host could not render the showcase with the module");
  }
  for (const render::Colour &pixel : image.pixels()) {
    if (pixel.r > 0.0f || pixel.g > 0.0f || pixel.b > 0.0f) return;
  }
  throw std::runtime_error("the showcase rendered all black");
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
    requireALitFrame();
    reporter.runBenchmarks();
    std::printf("\n");
    reporter.checkRatioAtLeast("showcase frame: speed-up of 2 threads over 1",
                               "Frames/threads:1/real_time", "Frames/threads:2/real_time", 1.8);
    showcase = nullptr;
  } catch (const std::exception &error) {
    program.fail(error.what());
    exitCode = 1;
  }
  return exitCode;
}
