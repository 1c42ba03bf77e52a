// template SERVER [--class CLASS]: what a new instance of a module's server
// saves, in the text form a scene holds it in, ready to paste and edit.
#include <iostream>
#include <memory>

#include <host/blocks/tree.h>
#include <host/host.h>
#include <host/shading/server_instance.h>
#include <host/shading/server_template.h>

#include "verbs.h"

namespace host::cli {
namespace {

struct TemplateOptions {
  std::string server;
  std::string className;
};

std::string chooseClass(const TemplateOptions &options) {
  if (!options.className.empty()) return options.className;
  const std::vector<std::string> classes = shading::savingClassesOf(options.server);
  if (classes.size() == 1) return classes.front();
  std::string offered;
  for (const std::string &name : classes) offered += (offered.empty() ? "" : ", ") + name;
  if (classes.empty()) {
    throw std::runtime_error(
        "no loaded module offers a MasterHandler, ShaderHandler or "
        "NodeHandler named " +
        options.server);
  }
  throw std::runtime_error(options.server + " is offered as " + offered +
                           " (expected --class with one of them)");
}

int printTemplate(const CommonOptions &common, const TemplateOptions &options) {
  try {
    Host::instance().loadModule(modulePath(common).string());
    std::cout << blocks::toText({shading::serverTemplate(options.server, chooseClass(options))});
    return kExitOk;
  } catch (const std::exception &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace

void addTemplateVerb(CLI::App &app, const CommonOptions &common, int &exitCode) {
  CLI::App *verb = app.add_subcommand(
      "template", "Print what a new instance of a server saves, as a scene holds it");
  auto options = std::make_shared<TemplateOptions>();
  verb->add_option("SERVER", options->server, "Server name, e.g. veskFilter")->required();
  verb->add_option("--class", options->className,
                   "MasterHandler, ShaderHandler or NodeHandler, for a name offered as several");
  verb->callback([&common, options, &exitCode] { exitCode = printTemplate(common, *options); });
}

}  // namespace host::cli
