// Reading and writing scenes must stay linear in their size: the time per
// envelope key, per item and per shape should be flat from small scenes to
// the largest ones a scene file may hold. Each benchmark reports it as
// "per_key", "per_item" or "per_shape" (seconds per unit, shown in ns/us).
#include <benchmark/benchmark.h>

#include <string>

#include <host/render/memory_budget.h>
#include <host/render/scene_geometry.h>
#include <host/scene/scene.h>
#include <host/scene/scene_file.h>

namespace {

using namespace host;

// Seconds per unit of work, whatever the number of iterations.
benchmark::Counter perUnit(std::int64_t units) {
  return benchmark::Counter(
      double(units), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::string envelopeScene(std::int64_t keys, bool reversed) {
  std::string text = "SceneVersion 1\nEnvelope \"Dimmer\" {\n";
  text.reserve(std::size_t(keys) * 24);
  for (std::int64_t i = 0; i < keys; ++i) {
    const std::int64_t at = reversed ? keys - 1 - i : i;
    text += "  Key " + std::to_string(at) + " " + std::to_string(at % 7) + "\n";
  }
  return text + "}\n";
}

void ReadEnvelopeKeys(benchmark::State &state, bool reversed) {
  const std::int64_t keys = state.range(0);
  const std::string text = envelopeScene(keys, reversed);
  for (auto _ : state) {
    auto scene = scene::readScene(text, "keys.scene");
    benchmark::DoNotOptimize(scene.get());
  }
  state.counters["per_key"] = perUnit(keys);
}
BENCHMARK_CAPTURE(ReadEnvelopeKeys, in_order, false)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadEnvelopeKeys, reversed, true)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);

// `items` objects loading one small object file, or as many nulls.
std::string itemScene(std::int64_t items, bool nulls) {
  std::string text =
      "SceneVersion 1\nObjectFile \"Pebble\" {\n  Box {\n    Size 0.1 0.1 0.1\n  }\n}\n";
  for (std::int64_t i = 0; i < items; ++i) {
    const std::string name = "\"P" + std::to_string(i) + "\"";
    text += nulls ? "Null " + name + "\n" : "Object " + name + " {\n  File \"Pebble\"\n}\n";
  }
  return text + "Camera \"Camera\"\n";
}

// From 10^2 items to the most a scene may hold (less the camera).
void itemCounts(benchmark::internal::Benchmark *b) {
  for (std::int64_t n : {std::int64_t(100), std::int64_t(1000), std::int64_t(10000),
                         std::int64_t(scene::kMaxItems) - 1}) {
    b->Arg(n);
  }
  b->Unit(benchmark::kMillisecond);
}

void ReadSharedObjectFile(benchmark::State &state) {
  const std::int64_t items = state.range(0);
  const std::string text = itemScene(items, false);
  for (auto _ : state) {
    auto scene = scene::readScene(text, "items.scene");
    benchmark::DoNotOptimize(scene.get());
  }
  state.counters["per_item"] = perUnit(items);
}
BENCHMARK(ReadSharedObjectFile)->Apply(itemCounts);

// One object file built of `shapes` boxes: its mesh grows shape by shape.
void ReadShapesOfOneObjectFile(benchmark::State &state) {
  const std::int64_t shapes = state.range(0);
  std::string text = "SceneVersion 1\nObjectFile \"Wall\" {\n";
  for (std::int64_t i = 0; i < shapes; ++i) text += "  Box {\n    Size 0.1 0.1 0.1\n  }\n";
  text += "}\nObject \"Wall\" {\n  File \"Wall\"\n}\n";
  for (auto _ : state) {
    auto scene = scene::readScene(text, "shapes.scene");
    benchmark::DoNotOptimize(scene.get());
  }
  state.counters["per_shape"] = perUnit(shapes);
}
BENCHMARK(ReadShapesOfOneObjectFile)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

void WriteSharedObjectFile(benchmark::State &state) {
  const std::int64_t items = state.range(0);
  const auto scene = scene::readScene(itemScene(items, false), "items.scene");
  for (auto _ : state) benchmark::DoNotOptimize(scene::writeScene(*scene, blocks::Encoding::Text));
  state.counters["per_item"] = perUnit(items);
}
BENCHMARK(WriteSharedObjectFile)->Apply(itemCounts);

// What a render does with the scene before the first ray: the memory
// estimate and the triangles of every item.
void PrepareSharedObjectFile(benchmark::State &state) {
  const std::int64_t items = state.range(0);
  const auto scene = scene::readScene(itemScene(items, false), "items.scene");
  for (auto _ : state) {
    benchmark::DoNotOptimize(render::estimateRenderNeeds(*scene, 640, 480).bytes());
    benchmark::DoNotOptimize(render::buildGeometry(*scene).triangleCount());
  }
  state.counters["per_item"] = perUnit(items);
}
BENCHMARK(PrepareSharedObjectFile)->Apply(itemCounts);

void WriteNulls(benchmark::State &state) {
  const std::int64_t items = state.range(0);
  const auto scene = scene::readScene(itemScene(items, true), "nulls.scene");
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene::writeScene(*scene, blocks::Encoding::Binary));
  }
  state.counters["per_item"] = perUnit(items);
}
BENCHMARK(WriteNulls)->Apply(itemCounts);

}  // namespace

BENCHMARK_MAIN();
