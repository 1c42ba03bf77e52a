// Getting the sphere grid ready to render: the scene's objects as world-
// space triangles, then the tree over them.
#include <benchmark/benchmark.h>

#include <host/render/bvh.h>
#include <host/render/scene_geometry.h>

#include "sphere_grid.h"

namespace {

using namespace host::render;

// Times only the conversion into triangles: the scene is made once before the loop, and the
// triangle count passed to DoNotOptimize keeps each build from being dropped.
void SceneToTriangles(benchmark::State &state) {
  const auto scene = bench::sphereGridScene();
  for (auto _ : state) {
    Geometry geometry = buildGeometry(*scene);
    benchmark::DoNotOptimize(geometry.triangleCount());
  }
}
BENCHMARK(SceneToTriangles)->Unit(benchmark::kMillisecond);

void BvhBuild(benchmark::State &state) {
  const auto scene = bench::sphereGridScene();
  const Geometry geometry = buildGeometry(*scene);
  // Set from the last tree built, so the counters report one build, not a sum over iterations.
  int depth = 0;
  std::uint32_t nodes = 0;
  for (auto _ : state) {
    const Bvh bvh(geometry);
    depth = bvh.depth();
    nodes = bvh.nodeCount();
  }
  state.counters["triangles"] = geometry.triangleCount();
  state.counters["nodes"] = nodes;
  state.counters["depth"] = depth;
  // kIsRate divides by the measured time: 10 000 triangles built 50 times in 2 s gives 250 000
  // triangles/s.
  state.counters["triangles/s"] = benchmark::Counter(
      double(geometry.triangleCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BvhBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
