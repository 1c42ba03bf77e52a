// servers [MODULE]: the module file with its version, then its server
// records and tags, as the host reads them.
#include <iostream>

#include <host/module_file.h>
#include <host/server_listing.h>

#include "verbs.h"

namespace host::cli {
namespace {

int listServers(const std::filesystem::path &path) {
  try {
    ModuleFile module(path.string());
    std::cout << "module: " << describeModule(module.path()) << '\n';
    printServers(std::cout, module.servers());
    return kExitOk;
  } catch (const LoadError &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace

void addServersVerb(CLI::App &app, const CommonOptions &options, int &exitCode) {
  CLI::App *verb = app.add_subcommand("servers", "List the module's server records and tags");
  auto given = std::make_shared<std::string>();
  verb->add_option("MODULE", *given,
                   "Module file (default: --module, or the one next to this program)");
  verb->callback(
      [&options, &exitCode, given] { exitCode = listServers(modulePath(options, *given)); });
}

}  // namespace host::cli
