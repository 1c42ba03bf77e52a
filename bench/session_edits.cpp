// What an artist's edit costs before the next preview starts: on a scene of
// 10 000 items under the selective showcase's global graph, one edit (an
// item renamed, an item deleted, a Filter's pattern changed, a node pasted)
// followed by the start of the next frame, against the start of a frame of
// the same graph with no edit. An edit should cost the module a new time,
// never a reload: the goal is 1.2x. A pasted Filter brings its own new time
// to every frame from then on, as much as the graph's other Filters each:
// that is the graph's cost, not the edit's, so the paste is held against a
// frame of the graph that already holds the copy.
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include <benchmark/benchmark.h>

#include <host/editing/live_session.h>
#include <host/host.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/record_layout.h>
#include <host/shading/render_sequence.h>
#include <host/shading/scene_instances.h>

#include "bench_program.h"

namespace {

using namespace host;

constexpr int kItems = 10000;

// The master of examples/selective.scene, with its global graph.
std::string selectiveMaster() {
  std::ifstream file(std::string(TESSALINE_SOURCE_DIR) + "/examples/selective.scene");
  std::string line, master;
  bool inside = false;
  while (std::getline(file, line)) {
    if (line.rfind("Server \"MasterHandler\"", 0) == 0) inside = true;
    if (inside) master += line + "\n";
    if (inside && line == "}") break;
  }
  if (master.empty()) throw std::runtime_error("no master in examples/selective.scene");
  return master;
}

// Jars and books on shelves, each shelf a null with its children: the
// Filters' patterns and the comment node find something to do everywhere.
std::string sceneText() {
  std::string text = "SceneVersion 1\n" + selectiveMaster();
  text +=
      "ObjectFile \"Objects/Jar.lwo\" {\n  Box {\n    Size 0.3 0.4 0.3\n    Surface \"Glass_Jar\"\n"
      "  }\n  Surface \"Glass_Jar\" {\n    Shader \"veskTessaline\"\n  }\n}\n"
      "ObjectFile \"Objects/Book.lwo\" {\n  Box {\n    Size 0.1 0.4 0.3\n    Surface \"Paper\"\n"
      "  }\n  Surface \"Paper\" {\n    Shader \"veskTessaline\"\n  }\n}\n";
  const int shelves = kItems / 10;
  for (int shelf = 0; shelf < shelves; ++shelf) {
    const std::string n = std::to_string(shelf);
    text += "Null \"" + std::string(shelf == 0 ? "Shelf_Rig" : "Shelf_" + n) + "\" {\n";
    text += "  Comment \"*c:tint=1,0.55,0.2;\"\n";
    for (int i = 0; i < 9; ++i) {
      const bool jar = i % 2 == 0;
      text += "  Object \"" + std::string(jar ? "Jar_" : "Book_") + n + "_" + std::to_string(i) +
              "\" {\n    File \"Objects/" + (jar ? "Jar" : "Book") + ".lwo\"\n  }\n";
    }
    text += "}\n";
  }
  text +=
      "Light \"Key\" {\n  Type \"Distant\"\n}\nLight \"Rim\" {\n  Type \"Distant\"\n}\n"
      "Light \"Fill\" {\n  Type \"Distant\"\n}\nCamera \"Camera\" {\n  Position 0 1 -6\n}\n";
  return text;
}

// Discards what the session reports.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

// The scene loaded, its instances made and one frame begun, as a session
// has it after its first preview.
class EditedScene {
 public:
  EditedScene()
      : out_(&nothing_),
        session_({32, 24, 1, {}}, out_,
                 [](panels::XPanel *, const std::string &verb, const std::string &) {
                   throw std::invalid_argument("no " + verb);
                 }) {}

  static void load() {
    Host::instance().reset();
    Host::instance().identity().setVersion(11, 0);
    scene::Scene &scene =
        SceneServices::instance().setScene(scene::readScene(sceneText(), "session_edits.scene"));
    const auto problems =
        shading::SceneInstances::instance().instantiate(scene, shading::RecordLayout::V96);
    if (!problems.empty()) throw std::runtime_error(problems.front());
  }

  editing::LiveSession &session() { return session_; }

  // The start of the next frame; ended at once, since the next edit must
  // not meet a frame in progress.
  void nextFrame(shading::RenderSequence &render) {
    ++frame_;
    render.beginFrame(frame_, frame_ / 30.0);
    render.endFrame();
  }

 private:
  NullBuffer nothing_;
  std::ostream out_;
  editing::LiveSession session_;
  LWFrame frame_ = 0;
};

enum Edit { kNone, kRename, kDelete, kPattern, kPaste, kPastedBefore };

void EditThenFrame(benchmark::State &state) {
  try {
    EditedScene::load();
    scene::Scene &scene = SceneServices::instance().scene();
    shading::RenderSequence render(scene, shading::RecordLayout::V96);
    render.beginRender();
    {
      EditedScene edited;
      editing::LiveSession &session = edited.session();
      const Edit edit = Edit(state.range(0));
      if (edit == kPattern) session.perform("panel", "global \"Glassy\"");
      if (edit == kPaste || edit == kPastedBefore)
        session.perform("node", "copy global \"Glassy\"");
      if (edit == kPastedBefore) session.perform("node", "paste global Pasted");
      long n = 0;
      for (auto _ : state) {
        const std::string shelf = std::to_string(n % (kItems / 20) + kItems / 20);
        switch (edit) {
          case kNone:
          case kPastedBefore:
            break;
          case kRename:
            session.perform("rename", "Jar_" + shelf + "_0 Jar_" + shelf + "_0x");
            break;
          case kDelete:
            session.perform("delete", "Book_" + shelf + "_" + std::to_string(1 + 2 * (n % 4)));
            break;
          case kPattern:
            session.panel()->setValue(0x9004, std::string(n % 2 ? "glass_*" : "glass_*|metal_*"));
            break;
          case kPaste:
            session.perform("node", "paste global Pasted");
            break;
        }
        edited.nextFrame(render);
        if (edit == kPaste) {
          // The graph stays the size it was: the next paste costs the same.
          state.PauseTiming();
          session.perform("node", "delete global Pasted");
          state.ResumeTiming();
        }
        ++n;
      }
    }
    render.endRender();
  } catch (const std::exception &error) {
    state.SkipWithError(error.what());
  }
  Host::instance().reset();
}
BENCHMARK(EditThenFrame)
    ->ArgName("edit")
    ->Arg(kNone)
    ->Arg(kRename)
    ->Arg(kDelete)
    ->Arg(kPattern)
    ->Arg(kPaste)
    ->Arg(kPastedBefore)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  bench::BenchProgram program(argc, argv, bench::sideBySide(3, "0.5"));
  if (!program.start()) return 1;
  bench::RatioReporter &reporter = program.reporter();
  reporter.runBenchmarks();
  std::printf(
      "\nAn edit and the next frame's start against a frame's start, 10 000 items "
      "(CPU, fastest of the repetitions):\n");
  const struct {
    int edit, unedited;
    const char *figure;
  } edits[] = {{kRename, kNone, "edit to next frame: rename one item vs no edit"},
               {kDelete, kNone, "edit to next frame: delete one item vs no edit"},
               {kPattern, kNone, "edit to next frame: a Filter's pattern vs no edit"},
               {kPaste, kPastedBefore, "edit to next frame: paste one node vs no edit"}};
  for (const auto &each : edits) {
    const double edited = reporter.seconds("EditThenFrame/edit:" + std::to_string(each.edit));
    const double plain = reporter.seconds("EditThenFrame/edit:" + std::to_string(each.unedited));
    reporter.check(each.figure, plain > 0 ? edited / plain : -1.0, 1.2, "x");
  }
  return 0;
}
