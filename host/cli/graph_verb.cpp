// graph SCENE -o OUT: a picture of one of the scene's node graphs, each
// node with what it does at a frame.
#include <iostream>
#include <memory>

#include <host/explain/explain.h>
#include <host/host.h>
#include <host/identity.h>
#include <host/nodes/node_system.h>
#include <host/output_file.h>
#include <host/services/scene_services.h>
#include <host/shading/global_graph.h>
#include <host/shading/record_layout.h>
#include <host/view/dot.h>
#include <host/view/graph_view.h>
#include <host/view/graphviz.h>
#include <host/view/pattern_checks.h>

#include "verbs.h"

namespace host::cli {
namespace {

// The scene model keeps no frame rate; the application's default, as render uses.
constexpr double kFramesPerSecond = 30.0;

struct GraphOptions {
  std::string scene;
  std::string out;
  std::string editor;  // empty: the global graph
  int frame = 0;
  std::string hostVersion;
};

std::string editorTitles() {
  std::string titles;
  for (const nodes::NodeEditor *editor : nodes::NodeSystem::instance().editors()) {
    titles += (titles.empty() ? "\"" : ", \"") + editor->title() + "\"";
  }
  return titles.empty() ? "none" : titles;
}

nodes::NodeEditor &chosenEditor(const scene::Scene &scene, const GraphOptions &options) {
  if (options.editor.empty()) {
    nodes::NodeEditor *graph = shading::globalGraph(scene);
    if (!graph) {
      throw std::runtime_error(options.scene +
                               ": the scene has no global node graph to draw (it holds no "
                               "veskTessaline master); --editor names a surface's graph");
    }
    return *graph;
  }
  nodes::NodeEditor *editor = nodes::NodeSystem::instance().editorTitled(options.editor);
  if (!editor) {
    throw std::runtime_error("--editor \"" + options.editor +
                             "\": the scene has no node editor of that title (it has " +
                             editorTitles() + ")");
  }
  return *editor;
}

int drawGraph(const CommonOptions &common, const GraphOptions &options) {
  try {
    const view::PictureFormat format = view::pictureFormatOf(options.out);
    view::checkCanDraw(format, options.out);
    checkWritable(options.out);
    if (!options.hostVersion.empty()) {
      Host::instance().identity().setProductInfo(parseHostVersion(options.hostVersion));
    }
    applyFolders(common, options.scene);
    Host::instance().loadModule(modulePath(common).string());
    scene::Scene &scene = SceneServices::instance().loadScene(options.scene);
    reportWarnings(scene.loadWarnings());
    if (!prepareScene(false)) return kExitFailure;

    nodes::NodeEditor &editor = chosenEditor(scene, options);
    // The explain engine speaks of the global graph; a surface's graph is
    // drawn without what its nodes do.
    const bool global = &editor == shading::globalGraph(scene);
    explain::Report report;
    if (global) {
      report = explain::explainScene(scene, shading::layoutFor(Host::instance().identity()),
                                     options.frame, kFramesPerSecond);
    }
    const view::GraphView graph =
        view::describeGraph(editor, global ? &report : nullptr, view::patternChecks(editor));
    writeWhole(options.out, view::draw(view::toDot(graph), format));
    std::cout << options.out << ": \"" << graph.title << "\", " << graph.nodes.size() << " nodes, "
              << graph.links.size() << " links" << '\n';
    return kExitOk;
  } catch (const std::exception &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace

void addGraphVerb(CLI::App &app, const CommonOptions &options, int &exitCode) {
  CLI::App *verb = app.add_subcommand(
      "graph", "Draw a node graph of a scene, each node with what it does, as .svg, .png or .dot");
  auto request = std::make_shared<GraphOptions>();
  verb->add_option("SCENE", request->scene, "Scene file whose graph to draw")->required();
  verb->add_option("-o,--output", request->out, "Picture to write: OUT.svg, OUT.png or OUT.dot")
      ->required();
  verb->add_option("--editor", request->editor,
                   "Title of the node editor to draw, e.g. a surface's \"Glass (Objects/Jar.lwo)\" "
                   "(default: the global graph)");
  verb->add_option("--frame", request->frame, "Frame whose selections the nodes show")
      ->capture_default_str();
  verb->add_option("--host-version", request->hostVersion,
                   "Application version to play, e.g. 9.5 or 11.0 (default: 11.0)");
  verb->callback([&options, &exitCode, request] { exitCode = drawGraph(options, *request); });
}

}  // namespace host::cli
