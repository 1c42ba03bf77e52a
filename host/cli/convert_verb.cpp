// convert IN OUT [--binary|--text]: loads a scene file and saves it again,
// in the text encoding unless --binary asks for the other one. The saved
// data of the module's servers goes through the module, as the application
// saves a scene: every block then has the name and the id the module's
// tables give it, whichever encoding the file was in.
#include <filesystem>
#include <memory>

#include <host/host.h>
#include <host/output_file.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/scene_instances.h>

#include "verbs.h"

namespace host::cli {
namespace {

struct ConvertOptions {
  std::string in;
  std::string out;
  bool binary = false;
  bool text = false;
};

int convertScene(const CommonOptions &common, const ConvertOptions &options) {
  const auto encoding = options.binary ? blocks::Encoding::Binary : blocks::Encoding::Text;
  try {
    checkWritable(options.out, "scene");
    applyFolders(common, options.in);
    Host::instance().loadModule(modulePath(common).string());
    scene::Scene &scene = SceneServices::instance().loadScene(options.in);
    reportWarnings(scene.loadWarnings());
    if (!prepareScene(false)) return kExitFailure;
    const std::vector<std::string> problems = shading::SceneInstances::instance().save(scene);
    for (const std::string &problem : problems) reportFailure(problem);
    if (!problems.empty()) return kExitFailure;
    // A relative OBJ path is taken from the scene file's folder: the written
    // scene names the same files from its own.
    scene::rebaseFilePaths(scene, std::filesystem::path(options.in).parent_path().string(),
                           std::filesystem::path(options.out).parent_path().string());
    scene::saveScene(scene, options.out, encoding);
    return kExitOk;
  } catch (const std::exception &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace

void addConvertVerb(CLI::App &app, const CommonOptions &common, int &exitCode) {
  CLI::App *verb = app.add_subcommand("convert", "Load a scene file and save it again");
  auto options = std::make_shared<ConvertOptions>();
  verb->add_option("IN", options->in, "Scene file to read (either encoding)")->required();
  verb->add_option("OUT", options->out, "Scene file to write")->required();
  CLI::Option *binary = verb->add_flag("--binary", options->binary, "Write the binary encoding");
  CLI::Option *text =
      verb->add_flag("--text", options->text, "Write the text encoding (the default)");
  binary->excludes(text);
  verb->callback([&common, options, &exitCode] { exitCode = convertScene(common, *options); });
}

}  // namespace host::cli
