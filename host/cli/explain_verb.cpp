// explain SCENE: what the override, each selection node, each light group
// and each comment node does to every object and surface of a scene, and why.
#include <iostream>
#include <memory>

#include <host/explain/explain.h>
#include <host/explain/report_writer.h>
#include <host/host.h>
#include <host/identity.h>
#include <host/services/scene_services.h>
#include <host/shading/record_layout.h>

#include "verbs.h"

namespace host::cli {
namespace {

// The scene model keeps no frame rate; the application's default, as render uses.
constexpr double kFramesPerSecond = 30.0;

struct ExplainOptions {
  std::string scene;
  int frame = 0;
  bool json = false;
  std::string hostVersion;
};

int explainScene(const CommonOptions &common, const ExplainOptions &options) {
  try {
    if (!options.hostVersion.empty()) {
      Host::instance().identity().setProductInfo(parseHostVersion(options.hostVersion));
    }
    applyFolders(common, options.scene);
    Host::instance().loadModule(modulePath(common).string());
    scene::Scene &scene = SceneServices::instance().loadScene(options.scene);
    if (!prepareScene(false)) return kExitFailure;
    const explain::Report report = explain::explainScene(
        scene, shading::layoutFor(Host::instance().identity()), options.frame, kFramesPerSecond);
    if (options.json) {
      explain::writeJson(report, std::cout);
    } else {
      explain::writeText(report, std::cout);
    }
    return kExitOk;
  } catch (const std::exception &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace

void addExplainVerb(CLI::App &app, const CommonOptions &options, int &exitCode) {
  CLI::App *verb = app.add_subcommand(
      "explain", "Tell where the override reaches, what each rule selects and why");
  auto request = std::make_shared<ExplainOptions>();
  verb->add_option("SCENE", request->scene, "Scene file to explain")->required();
  verb->add_option("--frame", request->frame, "Frame to explain")->capture_default_str();
  verb->add_flag("--json", request->json, "Write the stable JSON form (docs/explain.md)");
  verb->add_option("--host-version", request->hostVersion,
                   "Application version to play, e.g. 9.5 or 11.0 (default: 11.0)");
  verb->callback([&options, &exitCode, request] { exitCode = explainScene(options, *request); });
}

}  // namespace host::cli
