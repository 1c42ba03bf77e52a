// What drawing a large global graph costs: 500 nodes (250 colour constants
// each feeding a mixer of a chain that ends at the root), described, put in
// DOT and laid out and drawn by Graphviz as SVG and PNG. Goal: under 2 s
// for the SVG of the whole graph. Native nodes only, so no module is loaded.
#include <string>

#include <benchmark/benchmark.h>

#include <host/nodes/editor.h>
#include <host/nodes/native_nodes.h>
#include <host/nodes/node_system.h>
#include <host/view/dot.h>
#include <host/view/graph_view.h>
#include <host/view/graphviz.h>

namespace {

using namespace host;

constexpr int kNodes = 500;

nodes::NodeEditor &largeGraph() {
  auto &system = nodes::NodeSystem::instance();
  system.reset();
  nodes::NodeEditor &editor = system.createEditor("Large", "Surface");
  editor.addRootInput(NOT_COLOR, "Colour", nullptr);
  const auto black = nodes::TypedValue::colour(0, 0, 0);
  std::string previous;
  for (int i = 0; i < kNodes / 2; ++i) {
    const std::string constant = "Colour " + std::to_string(i);
    const std::string mix = "Mix " + std::to_string(i);
    editor.addNativeNode(nodes::constantColour(i % 2, 0.5, 1), constant);
    editor.addNativeNode(nodes::mixer(black, black, 0.5), mix);
    editor.connect(constant, "Out", mix, "B");
    if (!previous.empty()) editor.connect(previous, "Out", mix, "A");
    previous = mix;
  }
  editor.connect(previous, "Out", "Surface", "Colour");
  return editor;
}

void DescribeAndDot(benchmark::State &state) {
  const nodes::NodeEditor &editor = largeGraph();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string dot = view::toDot(view::describeGraph(editor, nullptr, {}));
    bytes = dot.size();
  }
  state.counters["dot bytes"] = double(bytes);
}
BENCHMARK(DescribeAndDot)->Unit(benchmark::kMillisecond);

void DrawSvg(benchmark::State &state) {
  const nodes::NodeEditor &editor = largeGraph();
  for (auto _ : state) {
    const std::string dot = view::toDot(view::describeGraph(editor, nullptr, {}));
    benchmark::DoNotOptimize(view::draw(dot, view::PictureFormat::Svg).size());
  }
}
BENCHMARK(DrawSvg)->Unit(benchmark::kMillisecond)->Iterations(3);

void DrawPng(benchmark::State &state) {
  const nodes::NodeEditor &editor = largeGraph();
  for (auto _ : state) {
    const std::string dot = view::toDot(view::describeGraph(editor, nullptr, {}));
    benchmark::DoNotOptimize(view::draw(dot, view::PictureFormat::Png).size());
  }
}
BENCHMARK(DrawPng)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
