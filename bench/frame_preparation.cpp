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

namespace {

using namespace host;

std::string filterNode(int index, const std::string &data) {
  return "Node \"Filter " + std::to_string(index) + "\" {\n  Server \"veskFilter\"\n  Data {\n" +
         data + "\n  }\n}\n";
}

std::string graph() {
  const char *kinds[] = {
      "FilterType 1\nFilter {\n  FilterString \"surface 1*|glass\"\n}",
      "FilterType 2\nFilter {\n  FilterString \"item 2|item 20\"\n  IncludeChildren u8:1\n}",
      "FilterType 3\nFilter {\n  FilterString \"item ?3*\"\n}",
      "FilterType 4\nFilter {\n  WeightMap \"paint\"\n}",
      "FilterType 5\nFilter {\n  FilterString \"*gloss=0.[1-3]*\"\n}",
      "FilterType 6\nFilter {\n  Object {\n    Name \"Item 7.lwo\"\n    Surface \"Surface 7\"\n  "
      "}\n}",
      "FilterType 7\nFilter {\n  Surface \"Surface 8\"\n}",
      "FilterType 8\nFilter {\n  Items {\n    Item \"Item 9\"\n  }\n}",
  };
  std::string nodes;
  std::string previous;
  for (int i = 0; i < 8; ++i) {
    nodes += filterNode(i + 1, kinds[i]);
    const std::string name = "Filter " + std::to_string(i + 1);
    if (!previous.empty()) {
      nodes += "Link \"" + previous + "\" \"Colour\" \"" + name + "\" \"baseColour\"\n";
    }
    previous = name;
  }
  nodes +=
      "Node \"Gloss\" {\n  Server \"veskGetColourComment\"\n  Data {\n"
      "Setting {\n  CommentName \"tint\"\n}\n  }\n}\n";
  nodes +=
      "Node \"Group\" {\n  Server \"veskLightGroup\"\n  Data {\n"
      "FilterType 2\nFilter {\n  FilterString \"Key*\"\n}\n  }\n}\n";
  nodes += "Link \"Gloss\" \"Colour\" \"Filter 1\" \"newColour\"\n";
  nodes += "Link \"" + previous + "\" \"Colour\" \"Group\" \"Colour\"\n";
  nodes += "Link \"Group\" \"Colour\" \"Surface\" \"Colour\"\n";
  return nodes;
}

std::string sceneOf(int items) {
  std::string text =
      "SceneVersion 1\nServer \"MasterHandler\" \"veskTessaline\" {\n  Data {\n"
      "    Enabled u8:1\n    Nodes {\n" +
      graph() + "    }\n  }\n}\n";
  for (int i = 0; i < items; ++i) {
    const std::string n = std::to_string(i);
    text += "ObjectFile \"Objects/Item " + n +
            ".lwo\" {\n  Plane {\n    Size 1.0 1.0\n"
            "    Segments 1 1\n    Surface \"Surface " +
            n + "\"\n  }\n  Surface \"Surface " + n +
            "\" {\n    Shader \"veskTessaline\"\n  }\n}\n";
    text += "Object \"Item " + n + "\" {\n  File \"Objects/Item " + n + ".lwo\"\n" +
            "  Comment \"#s:gloss=0." + std::to_string(i % 10) + ";\"\n" +
            "  Comment \"*c:tint=1,0.9,0.8;\"\n}\n";
  }
  for (const char *light : {"Key", "Fill", "Rim", "Back"}) {
    text += "Light \"" + std::string(light) + "\" {\n  Type \"Point\"\n  Position 0.0 3.0 0.0\n}\n";
  }
  return text;
}

void FramePreparation(benchmark::State &state) {
  try {
    Host::instance().reset();
    Host::instance().identity().setVersion(11, 0);
    scene::Scene &scene = SceneServices::instance().setScene(
        scene::readScene(sceneOf(int(state.range(0))), "frame_preparation.scene"));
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
