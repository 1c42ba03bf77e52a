// What the global override costs per shading sample, through the real
// module file: one lit surface shaded by the host alone, with the module's
// master switched off, with an empty global graph, and with a constant in
// every root input of the global graph; and, without the module, the same
// constants in the surface's own graph, which is what a user would build
// instead. One thread, host version 11.0.
#include <cstdio>
#include <exception>

#include <benchmark/benchmark.h>

#include <host/scene/vec.h>

#include "bench_program.h"
#include "lit_surface.h"

namespace {

using namespace host;

using bench::LitSurface;
using bench::Setup;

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
