// graph SCENE -o OUT: a picture of one of the scene's node graphs, each
// node with what it does at a frame.
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <host/explain/explain.h>
#include <host/host.h>
#include <host/identity.h>
#include <host/nodes/node_system.h>
#include <host/output_file.h>
#include <host/services/scene_services.h>
#include <host/shading/global_graph.h>
#include <host/shading/record_layout.h>
#include <host/shading/scene_instances.h>
#include <host/shading/surface_graph.h>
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

// Every editor a user may name: the live ones that are no surface's (the
// global graph), then every surface's, made or not.
std::string editorTitles(const scene::Scene &scene) {
  std::vector<std::string> names;
  std::set<NodeEditorID> ofSurfaces;
  for (const scene::Surface *surface : scene.surfaces()) ofSurfaces.insert(surface->nodes.editor);
  for (const nodes::NodeEditor *editor : nodes::NodeSystem::instance().editors()) {
    if (!ofSurfaces.count(editor->id())) names.push_back(editor->title());
  }
  for (const scene::Surface *surface : scene.surfaces()) {
    names.push_back(shading::surfaceEditorTitle(*surface));
  }
  std::string titles;
  for (const std::string &name : names) titles += (titles.empty() ? "\"" : ", \"") + name + "\"";
  return titles.empty() ? "none" : titles;
}

// The live editor of that title, else the editor of the surface of that
// title, made now: a surface without a graph has none until asked for.
nodes::NodeEditor *editorTitled(scene::Scene &scene, const std::string &title) {
  nodes::NodeSystem &system = nodes::NodeSystem::instance();
  if (nodes::NodeEditor *editor = system.editorTitled(title)) return editor;
  for (scene::Surface *surface : scene.surfaces()) {
    if (shading::surfaceEditorTitle(*surface) == title) {
      return system.findEditor(shading::SceneInstances::instance().surfaceEditor(*surface));
    }
  }
  return nullptr;
}

nodes::NodeEditor &chosenEditor(scene::Scene &scene, const GraphOptions &options) {
  if (options.editor.empty()) {
    nodes::NodeEditor *graph = shading::masterGraph(scene);
    if (!graph) {
      throw std::runtime_error(options.scene +
                               ": the scene has no global node graph to draw (it holds no "
                               "veskTessaline master); --editor names a surface's graph");
    }
    return *graph;
  }
  nodes::NodeEditor *editor = editorTitled(scene, options.editor);
  if (!editor) {
    throw std::runtime_error("--editor \"" + options.editor +
                             "\": the scene has no node editor of that title (it has " +
                             editorTitles(scene) + ")");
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
