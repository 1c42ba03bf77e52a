// Primary rays per second through the BVH of the sphere grid: the bare
// loop on one thread, and whole frames on the tile pool with 1 and 2
// threads (with a trivial shading, and with the default Lambert shading and
// its shadow rays).
#include <benchmark/benchmark.h>

#include <host/render/frame_renderer.h>
#include <host/render/lambert.h>

#include "sphere_grid.h"

namespace {

using namespace host::render;

constexpr int kWidth = 640, kHeight = 480;

struct Grid {
  std::unique_ptr<host::scene::Scene> scene = bench::sphereGridScene();
  RenderScene view = buildRenderScene(*scene);
};

const Grid &grid() {
  static const Grid instance;
  return instance;
}

// Only the hit distance: the cost measured is the ray caster's.
class DistanceShading : public FrameHooks {
 public:
  Colour shade(const Hit &hit, const Ray &, int) override { return {hit.t, hit.t, hit.t}; }
};

void reportRays(benchmark::State &state, double raysPerIteration) {
  state.counters["rays/s"] = benchmark::Counter(raysPerIteration * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
  state.counters["triangles"] = grid().view.bvh.triangleCount();
}

void PrimaryRaysBareLoop(benchmark::State &state) {
  const RenderScene &view = grid().view;
  long hits = 0;
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Ray ray = view.camera.primaryRay(x + 0.5f, y + 0.5f, kWidth, kHeight);
        Hit hit;
        hits += view.bvh.closestHit(ray, hit);
      }
    }
  }
  reportRays(state, double(kWidth) * kHeight);
  state.counters["hit fraction"] =
      double(hits) / (double(kWidth) * kHeight * double(state.iterations()));
}
// Rated by CPU time: one thread's cost per ray, steady on a busy machine.
BENCHMARK(PrimaryRaysBareLoop)->Unit(benchmark::kMillisecond);

// Rated by wall-clock time, which is what more threads shorten.
template <typename Shading>
void Frames(benchmark::State &state) {
  const RenderScene &view = grid().view;
  TilePool pool(int(state.range(0)));
  FrameSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  const FrameRenderer renderer(view, pool, settings);
  Shading shading = [&] {
    if constexpr (std::is_same_v<Shading, LambertShading>) {
      return LambertShading(view);
    } else {
      return Shading();
    }
  }();
  for (auto _ : state) {
    Image image = renderer.renderFrame(0, 0.0, shading);
    benchmark::DoNotOptimize(image.pixels().data());
  }
  reportRays(state, double(kWidth) * kHeight);
}
BENCHMARK_TEMPLATE(Frames, DistanceShading)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(Frames, LambertShading)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
