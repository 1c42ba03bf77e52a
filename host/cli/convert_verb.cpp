// convert IN OUT [--binary|--text]: loads a scene file and saves it again,
// in the text encoding unless --binary asks for the other one.
#include <memory>

#include <host/scene/scene_file.h>

#include "verbs.h"

namespace host::cli {
namespace {

struct ConvertOptions {
  std::string in;
  std::string out;
  bool binary = false;
  bool text = false;
};

int convert(const ConvertOptions &options) {
  const auto encoding = options.binary ? blocks::Encoding::Binary : blocks::Encoding::Text;
  try {
    reportWarnings(scene::convertScene(options.in, options.out, encoding));
    return kExitOk;
  } catch (const scene::SceneError &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace

void addConvertVerb(CLI::App &app, const CommonOptions &, int &exitCode) {
  CLI::App *verb = app.add_subcommand("convert", "Load a scene file and save it again");
  auto options = std::make_shared<ConvertOptions>();
  verb->add_option("IN", options->in, "Scene file to read (either encoding)")->required();
  verb->add_option("OUT", options->out, "Scene file to write")->required();
  CLI::Option *binary = verb->add_flag("--binary", options->binary, "Write the binary encoding");
  CLI::Option *text =
      verb->add_flag("--text", options->text, "Write the text encoding (the default)");
  binary->excludes(text);
  verb->callback([options, &exitCode] { exitCode = convert(*options); });
}

}  // namespace host::cli
