// What preparing a frame costs as the scene grows: a scene of N objects,
// each its own object file with its own surface carrying the shader and a
// comment, and a global graph holding a Filter of every kind, a Light
// Group and a comment node, all of which read the scene as the frame
// begins. The time of a frame's start (the host's init, flags and new time
// of every shader and graph), per item, should not grow with N. The Item
// Name filter with "Include Children" picks two items whatever N: the host
// finds an item's children by going over the whole scene, so picking a
// fixed share of a growing scene would measure that walk.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include <host/host.h>
#include <host/paths.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/record_layout.h>
#include <host/shading/render_sequence.h>

#include "bench_program.h"
#include "frame_scene.h"

namespace {

using namespace host;

void FramePreparation(benchmark::State &state) {
  try {
    Host::instance().reset();
    Host::instance().identity().setVersion(11, 0);
    scene::Scene &scene = SceneServices::instance().setScene(scene::readScene(
        bench::framePreparationScene(int(state.range(0))), "frame_preparation.scene"));
    shading::RenderSequence render(scene, shading::RecordLayout::V96);
    render.beginRender();
    if (!Host::instance().messages().records().empty()) {
      throw std::runtime_error("the host could not make the module's instances");
    }
    LWFrame frame = 0;
    for (auto _ : state) {
      ++frame;
      render.beginFrame(frame, frame / 30.0);
    }
    render.endRender();
    state.counters["per item"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  } catch (const std::exception &error) {
    state.SkipWithError(error.what());
  }
  Host::instance().reset();
}
BENCHMARK(FramePreparation)
    ->ArgName("items")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  bench::BenchProgram program(argc, argv, bench::sideBySide(3, "0.2"));
  if (!program.start()) return 1;
  bench::RatioReporter &reporter = program.reporter();
  reporter.runBenchmarks();
  std::printf("\nTime of a frame's start per item (CPU, fastest of the repetitions):\n");
  const double small = reporter.seconds("FramePreparation/items:100") / 100;
  const double middle = reporter.seconds("FramePreparation/items:1000") / 1000;
  const double large = reporter.seconds("FramePreparation/items:10000") / 10000;
  reporter.check("frame start: per item, 1000 vs 100 items", small > 0 ? middle / small : -1.0,
                 -1.0, "x");
  reporter.check("frame start: per item, 10000 vs 100 items", small > 0 ? large / small : -1.0, 1.5,
                 "x");
  return 0;
}
