// What `tessaline-host convert` does with a scene, through the real module:
// read it, make its instances (a master, and the module's shader on every
// object's surface), save them back, write the scene, and take the
// instances and the scene down again. It must stay linear in the number of objects: the
// time per object should be flat from 1 000 objects to 64 000.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include <host/host.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/record_layout.h>
#include <host/shading/scene_instances.h>

#include "bench_program.h"
#include "convert_scene.h"

namespace {

using namespace host;

constexpr std::int64_t kSizes[] = {1000, 8000, 64000};

void Convert(benchmark::State &state) {
  const std::int64_t objects = state.range(0);
  const std::string text = bench::shadedScene(objects);
  try {
    for (auto _ : state) benchmark::DoNotOptimize(bench::convert(text));
  } catch (const std::exception &error) {
    state.SkipWithError(error.what());
  }
  state.counters["per_object"] = benchmark::Counter(
      double(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Convert)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2])->Unit(benchmark::kMillisecond);

std::string name(std::int64_t objects) {
  return "Convert/" + std::to_string(objects);
}

// Time per object of `objects` over that of the smallest scene; -1 when
// either did not run.
double perObjectRatio(const bench::RatioReporter &reporter, std::int64_t objects) {
  const double large = reporter.seconds(name(objects)), small = reporter.seconds(name(kSizes[0]));
  if (!(large > 0.0 && small > 0.0)) return -1.0;
  return (large / double(objects)) / (small / double(kSizes[0]));
}

}  // namespace

int main(int argc, char **argv) {
  // Not interleaved: a large scene leaves the heap and the hash tables it
  // grew behind, which would slow the small scene that follows it and flatter
  // the ratio. Smallest first, each size's repetitions together. A
  // repetition of the largest scene is one conversion of half a second, not
  // an average of many: nine of them give a slow spell of the machine room
  // to pass.
  bench::BenchProgram program(argc, argv,
                              {"--benchmark_repetitions=9", "--benchmark_min_time=0.2"});
  if (!program.start()) return 1;
  bench::RatioReporter &reporter = program.reporter();
  reporter.runBenchmarks();
  std::printf("\nTime per object (CPU, fastest of the repetitions), against 1 000 objects:\n");
  reporter.check("convert: time per object, 8 000 vs 1 000 objects",
                 perObjectRatio(reporter, kSizes[1]), -1.0, "x");
  reporter.check("convert: time per object, 64 000 vs 1 000 objects",
                 perObjectRatio(reporter, kSizes[2]), 1.5, "x");
  return 0;
}
