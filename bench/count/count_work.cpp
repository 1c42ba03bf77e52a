// Fixed work for counting, not timing: the per-sample and per-item cases of
// the benchmarks, each run a set number of times on one thread, the
// measured part marked for callgrind. scripts/bench-count runs it under
// callgrind with a fixed simulated cache and then has it read callgrind's
// figures back. The instructions and simulated cache misses of one build
// and workload are the same in every run, where a time moves by several
// percent between runs on a shared machine: a count can hold a goal that
// lies inside the noise of a time.
//
//   count_work work [--reduced] [--only PREFIX]
//   count_work report DUMPS JSON [BASELINE]
//
// See count_report.h for the second.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <valgrind/callgrind.h>

#include <host/heap_policy.h>
#include <host/host.h>
#include <host/paths.h>
#include <host/render/hit.h>
#include <host/render/ray.h>
#include <host/render/render_scene.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/module_hooks.h>
#include <host/shading/record_layout.h>
#include <host/shading/render_sequence.h>
#include <host/shading/scene_instances.h>

#include "convert_scene.h"
#include "count_goals.h"
#include "count_report.h"
#include "crates_scene.h"
#include "frame_scene.h"
#include "lit_surface.h"
#include "node_cases.h"

// jemalloc gives pages back to the system after a time, measured on the
// clock: how much of that falls inside a measured pass would change from run
// to run. Here it keeps them, and a pass costs the same every time.
extern "C" {
const char *malloc_conf = "dirty_decay_ms:-1,muzzy_decay_ms:-1";
}

namespace {

using namespace host;
using bench::kDumpPrefix;
using bench::kItemCounts;
using bench::OverrideCase;
using bench::overrideCases;

// Where each pass's result goes, so that the compiler keeps the work.
volatile double sink = 0.0;

// How many measured passes each kind of case makes. A pass is the same work
// every time, yet the first measured pass of a case costs a little more
// than the next ones (0.2 % per sample; a few percent for the conversion of
// a small scene, whose heap is still settling), and its misses more still:
// the counts differ a little between workloads, so the baseline holds one
// and is compared only with runs of it.
struct Workload {
  const char *name;
  int samplePasses;  // over the override's and the nodes' samples
  int framePasses;   // over the lit frame's pixels
  int itemPasses;    // frame starts and conversions
};

constexpr Workload kFull{"full", 8, 2, 3};
constexpr Workload kReduced{"reduced", 2, 1, 1};

class Counter {
 public:
  Counter(const Workload &workload, std::string only)
      : workload_(workload), only_(std::move(only)) {}

  bool wanted(const std::string &name) const { return name.compare(0, only_.size(), only_) == 0; }
  const Workload &workload() const { return workload_; }

  // One pass unmeasured (what a thread's first samples set up, and the
  // simulated caches, are then as a long render has them), then `passes`
  // measured, ending in one callgrind dump named after the case and the
  // units it handled. Outside callgrind, only the work.
  void measure(const std::string &name, std::int64_t unitsPerPass, int passes,
               const std::function<double()> &pass) {
    CALLGRIND_START_INSTRUMENTATION;
    sink = sink + pass();
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < passes; ++i) sink = sink + pass();
    const std::string label = std::string(kDumpPrefix) + workload_.name + " " + name + " " +
                              std::to_string(unitsPerPass * passes);
    CALLGRIND_DUMP_STATS_AT(label.c_str());
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("counted %s\n", name.c_str());
    std::fflush(stdout);
  }

 private:
  Workload workload_;
  std::string only_;
};

// The override: one lit surface, 1 024 points along it per pass.
void countOverride(Counter &counter) {
  for (const OverrideCase &c : overrideCases()) {
    if (!counter.wanted(c.name)) continue;
    bench::LitSurface world(c.setup);
    counter.measure(c.name, 1024, counter.workload().samplePasses, [&world] {
      double sum = 0.0;
      for (int i = 0; i < 1024; ++i) sum += world.shadeAt(0.001 * i)[0];
      return sum;
    });
  }
  // The figures mean nothing unless the connected global graph reaches the
  // sample and shades it as the surface graph does.
  if (!counter.wanted("override/")) return;
  const auto first = [](bench::Setup setup) { return bench::LitSurface(setup).shadeAt(0.0); };
  const scene::Vec3 empty = first(bench::Setup::OverrideNothingConnected);
  const scene::Vec3 global = first(bench::Setup::OverrideAllConstants);
  if (empty == global) throw std::runtime_error("the global graph does not change the sample");
  if (global != first(bench::Setup::SurfaceGraphAllConstants)) {
    throw std::runtime_error("the global graph and the surface graph shade differently");
  }
}

// Each module node, and the native constant it stands in for: every sample
// its rays find, per pass.
void countNodes(Counter &counter) {
  for (const bench::Case &c : bench::nodeCases()) {
    const std::string name = "node/" + c.name;
    if (!counter.wanted(name)) continue;
    bench::NodeWorld world(c.graph);
    counter.measure(name, std::int64_t(world.samples()), counter.workload().samplePasses, [&world] {
      double sum = 0.0;
      for (std::size_t i = 0; i < world.samples(); ++i) sum += world.shade(i).r;
      return sum;
    });
  }
}

// The crates under the lit global graph, one camera ray through the centre
// of every pixel of a 96 x 72 frame, as the renderer shades them but on
// this thread alone: a render thread's scheduling would add to the count.
void countLitGraph(Counter &counter) {
  constexpr int kWidth = 96, kHeight = 72;
  for (const int depth : {1, shading::kDefaultRayDepth}) {
    const std::string name = "lit/depth-" + std::to_string(depth);
    if (!counter.wanted(name)) continue;
    Host::instance().reset();
    scene::Scene &scene = SceneServices::instance().setScene(
        scene::readScene(bench::cratesScene(true), "crates-global.scene"));
    const render::RenderScene view = render::buildRenderScene(scene);
    shading::ModuleHooks hooks(scene, view, shading::layoutFor(Host::instance().identity()));
    hooks.setRayDepth(depth);
    hooks.beforeRender();
    render::FrameInfo frame;
    frame.width = kWidth;
    frame.height = kHeight;
    hooks.beforeFrame(frame);
    if (!Host::instance().messages().records().empty()) {
      throw std::runtime_error("the host reported a problem with the lit crates scene");
    }
    counter.measure(name, kWidth * kHeight, counter.workload().framePasses, [&] {
      double sum = 0.0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const render::Ray ray =
              view.camera.primaryRay(float(x) + 0.5f, float(y) + 0.5f, kWidth, kHeight);
          render::Hit hit;
          if (view.bvh.closestHit(ray, hit)) sum += hooks.shade(hit, ray, 0).r;
        }
      }
      if (!(sum > 0.0)) throw std::runtime_error("the lit crates scene rendered all black");
      return sum;
    });
    hooks.afterFrame(frame);
    hooks.afterRender();
    shading::SceneInstances::instance().clear();
    Host::instance().reset();
  }
}

// A frame's start (every shader's and graph's new time) in scenes of N
// items; per pass one frame.
void countFrameStarts(Counter &counter) {
  for (const std::int64_t items : kItemCounts) {
    const std::string name = "frame-start/" + std::to_string(items);
    if (!counter.wanted(name)) continue;
    Host::instance().reset();
    Host::instance().identity().setVersion(11, 0);
    scene::Scene &scene = SceneServices::instance().setScene(
        scene::readScene(bench::framePreparationScene(int(items)), "frame_preparation.scene"));
    shading::RenderSequence render(scene, shading::RecordLayout::V96);
    render.beginRender();
    if (!Host::instance().messages().records().empty()) {
      throw std::runtime_error("the host could not make the module's instances");
    }
    LWFrame frame = 0;
    counter.measure(name, items, counter.workload().itemPasses, [&] {
      ++frame;
      render.beginFrame(frame, frame / 30.0);
      return double(frame);
    });
    render.endRender();
    Host::instance().reset();
  }
}

// `tessaline-host convert` of scenes of N objects; per pass one conversion.
void countConversions(Counter &counter) {
  for (const std::int64_t items : kItemCounts) {
    const std::string name = "convert/" + std::to_string(items);
    if (!counter.wanted(name)) continue;
    const std::string text = bench::shadedScene(items);
    counter.measure(name, items, counter.workload().itemPasses,
                    [&text] { return double(bench::convert(text)); });
  }
}

int work(int argc, char **argv) {
  Workload workload = kFull;
  std::string only;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--reduced") {
      workload = kReduced;
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr,
                   "count_work: unknown argument '%s' (expected --reduced or --only PREFIX)\n",
                   arg.c_str());
      return 1;
    }
  }
  host::useSceneHeapPolicy();
  Counter counter(workload, only);
  int status = 0;
  try {
    Host::instance().loadModule(defaultModulePath().string());
    countOverride(counter);
    countNodes(counter);
    countLitGraph(counter);
    countFrameStarts(counter);
    countConversions(counter);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "count_work: %s\n", error.what());
    status = 1;
  }
  // The scene's instances reach into host services that static destruction
  // may already have taken down at exit: they end here, while all lives.
  Host::instance().unloadModules();
  return status;
}

}  // namespace

int main(int argc, char **argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "work") return work(argc, argv);
  if (verb == "report" && (argc == 4 || argc == 5)) {
    return bench::reportCounts(argv[2], argv[3], argc == 5 ? argv[4] : "");
  }
  std::fprintf(stderr,
               "count_work: expected 'work [--reduced] [--only PREFIX]' or "
               "'report DUMPS JSON [BASELINE]'\n");
  return 1;
}
