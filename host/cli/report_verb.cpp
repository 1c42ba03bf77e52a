// report SCENE -o OUT.html: one self-contained page with the render, the
// global graph and what every rule does to every surface, and why.
#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include <host/explain/explain.h>
#include <host/host.h>
#include <host/identity.h>
#include <host/output_file.h>
#include <host/render/frame_renderer.h>
#include <host/render/memory_budget.h>
#include <host/render/png.h>
#include <host/render/render_scene.h>
#include <host/render/tile_pool.h>
#include <host/services/scene_services.h>
#include <host/shading/global_graph.h>
#include <host/shading/node_pictures.h>
#include <host/shading/record_layout.h>
#include <host/view/dot.h>
#include <host/view/graph_view.h>
#include <host/view/graphviz.h>
#include <host/view/pattern_checks.h>
#include <host/view/render_comparison.h>
#include <host/view/report_page.h>

#include "verbs.h"

namespace host::cli {
namespace {

// The scene model keeps no frame rate; the application's default, as render uses.
constexpr double kFramesPerSecond = 30.0;

struct ReportOptions {
  std::string scene;
  std::string out;
  int frame = 0;
  std::string size = "640x480";
  std::string hostVersion;
  std::string memoryBudget;
};

std::uint64_t parseMemoryBudget(const std::string &text) {
  if (text.empty()) return render::kDefaultMemoryBudget;
  try {
    return render::parseBytes(text);
  } catch (const std::invalid_argument &error) {
    throw std::invalid_argument(std::string("--memory-budget ") + error.what());
  }
}

// The render's size, and one whose image the renderer can hold.
std::pair<int, int> parseReportSize(const std::string &text) {
  const auto size = parseSize(text);
  render::Image::checkSize(size.first, size.second);
  return size;
}

view::EmbeddedPicture pngOf(const render::Image &image) {
  const std::vector<unsigned char> bytes = render::encodePng(image);
  return {"image/png", std::string(bytes.begin(), bytes.end()), image.width(), image.height()};
}

// The global graph drawn as SVG, or why it is not.
void drawGraph(scene::Scene &scene, view::ReportPage &page) {
  nodes::NodeEditor *graph = shading::masterGraph(scene);
  if (!graph) {
    page.graphMissing = "The scene has no global graph.";
    return;
  }
  try {
    view::checkCanDraw(view::PictureFormat::Svg, "the graph");
  } catch (const std::runtime_error &) {
    page.graphMissing =
        "Drawing the graph needs the Graphviz library, which this build of tessaline-host lacks.";
    return;
  }
  const view::GraphView view =
      view::describeGraph(*graph, &page.report, view::patternChecks(*graph));
  page.graph = {"image/svg+xml", view::draw(view::toDot(view), view::PictureFormat::Svg), 0, 0};
}

// Each picture of the page is kept as a PNG (up to 4 bytes a pixel), copied
// once, then as base64 text in the page (a third more), which is copied once
// as it is assembled.
constexpr std::uint64_t kPageBytesPerPixel = 20;

// The difference of the two renders is drawn this much brighter: most
// changes an override makes are a few tens of levels.
constexpr double kDifferenceGain = 4;

// The master that applies the override, when the scene has it switched on.
scene::ServerSlot *enabledMaster(scene::Scene &scene) {
  for (scene::ServerSlot &slot : scene.masters()) {
    if (slot.name == "veskTessaline" && slot.enabled) return &slot;
  }
  return nullptr;
}

// Renders the frame with a mask of every selection node beside it, then,
// when the override applies (a master switched on, with "Global Shading
// Enabled"), once more with the master switched off at the same samples:
// the two renders say what the override changes, pixel by pixel. The memory
// for all of them and the page is checked before the first sample.
void renderAndCompare(scene::Scene &scene, int width, int height, int frame, std::uint64_t budget,
                      view::ReportPage &page) {
  std::vector<shading::NodePictureRequest> requests;
  if (shading::masterGraph(scene)) {
    for (const std::string &node : view::selectionNodes(page.report)) requests.push_back({node});
  }
  scene::ServerSlot *master = page.report.shadingEnabled ? enabledMaster(scene) : nullptr;
  render::RenderNeeds needs = render::estimateRenderNeeds(scene, width, height);
  // The render, the render without the override and their difference, and
  // each mask with its tinted copy.
  needs.pictures = (master ? 3 : 1) + 2 * requests.size();
  needs.keptBytesPerPixel = kPageBytesPerPixel;
  render::checkMemoryBudget(needs, budget);
  const render::RenderScene renderScene = render::buildRenderScene(scene);
  render::TilePool pool(0);
  render::FrameSettings settings;
  settings.width = width;
  settings.height = height;
  const render::FrameRenderer renderer(renderScene, pool, settings);
  std::map<std::string, render::Image> masks;
  render::Image after;
  {
    shading::NodePictureHooks hooks(
        scene, renderScene, shading::layoutFor(Host::instance().identity()), std::move(requests),
        [&](int, const std::vector<shading::NodePicture> &pictures) {
          for (const shading::NodePicture &picture : pictures) {
            masks[picture.node] = picture.image;
          }
        });
    renderer.renderSequence({frame}, kFramesPerSecond, hooks,
                            [&](int, const render::Image &image) { after = image; });
  }
  page.render = pngOf(after);
  for (const auto &[node, mask] : masks) page.masks[node] = pngOf(view::maskOver(after, mask));
  masks.clear();
  if (!master) return;

  render::Image before;
  master->enabled = false;
  try {
    shading::ModuleHooks hooks(scene, renderScene, shading::layoutFor(Host::instance().identity()));
    renderer.renderSequence({frame}, kFramesPerSecond, hooks,
                            [&](int, const render::Image &image) { before = image; });
  } catch (...) {
    master->enabled = true;
    throw;
  }
  master->enabled = true;
  page.before = pngOf(before);
  page.difference = pngOf(view::differencePicture(before, after, kDifferenceGain));
  page.differenceGain = kDifferenceGain;
  page.changes = view::surfaceChanges(scene, renderScene, before, after);
}

int writeReport(const CommonOptions &common, const ReportOptions &options) {
  try {
    const auto [width, height] = parseReportSize(options.size);
    const std::uint64_t budget = parseMemoryBudget(options.memoryBudget);
    const std::string out = options.out.empty()
                                ? std::filesystem::path(options.scene).stem().string() + ".html"
                                : options.out;
    checkWritable(out);
    if (!options.hostVersion.empty()) {
      Host::instance().identity().setProductInfo(parseHostVersion(options.hostVersion));
    }
    applyFolders(common, options.scene);
    Host::instance().loadModule(modulePath(common).string());
    scene::Scene &scene = SceneServices::instance().loadScene(options.scene);
    reportWarnings(scene.loadWarnings());
    if (!prepareScene(false)) return kExitFailure;

    view::ReportPage page;
    page.report = explain::explainScene(scene, shading::layoutFor(Host::instance().identity()),
                                        options.frame, kFramesPerSecond);
    drawGraph(scene, page);
    renderAndCompare(scene, width, height, options.frame, budget, page);
    writeWhole(out, view::writeReportPage(page));
    const auto &groups = page.report.lightGroups;
    const std::size_t inUse = std::size_t(std::count_if(
        groups.begin(), groups.end(), [](const explain::LightGroupReport &g) { return g.inUse; }));
    std::cout << out << ": frame " << options.frame << ", " << width << "x" << height << ", "
              << page.masks.size() << " selection mask" << (page.masks.size() == 1 ? "" : "s")
              << ", " << inUse << " light group" << (inUse == 1 ? "" : "s");
    if (inUse < groups.size()) std::cout << " (" << groups.size() - inUse << " not in use)";
    if (!page.before.bytes.empty()) std::cout << ", compared with the master off";
    std::cout << '\n';
    return kExitOk;
  } catch (const std::bad_alloc &) {
    reportFailure(
        "out of memory: the report needs more than the system gives (try a smaller "
        "--size or scene)");
    return kExitFailure;
  } catch (const std::exception &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace

void addReportVerb(CLI::App &app, const CommonOptions &options, int &exitCode) {
  CLI::App *verb = app.add_subcommand(
      "report", "Write one HTML page: the render, the global graph and what every rule does");
  auto request = std::make_shared<ReportOptions>();
  verb->add_option("SCENE", request->scene, "Scene file to report on")->required();
  verb->add_option("-o,--output", request->out,
                   "HTML file to write (default: the scene's name with .html, here)");
  verb->add_option("--frame", request->frame, "Frame to render and explain")->capture_default_str();
  verb->add_option("--size", request->size, "Render size WIDTHxHEIGHT")->capture_default_str();
  verb->add_option("--host-version", request->hostVersion,
                   "Application version to play, e.g. 9.5 or 11.0 (default: 11.0)");
  verb->add_option("--memory-budget", request->memoryBudget,
                   "Memory the render, its masks and the page may use, e.g. 8G (default: 4G)");
  verb->callback([&options, &exitCode, request] { exitCode = writeReport(options, *request); });
}

}  // namespace host::cli
