// --version: this program's version and the module file a verb would load,
// with the version that file carries. The module is read, never loaded, so
// that asking for versions runs none of its code.
#include <iostream>

#include <host/module_file.h>
#include <host/module_version.h>
#include <tessaline_version.h>

#include "verbs.h"

namespace host::cli {

std::string describeModule(const std::filesystem::path &path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::string shown = (error ? path : absolute.lexically_normal()).string();
  std::optional<std::string> version = moduleVersion(shown);
  return shown + " (" + (version ? *version : "no version") + ")";
}

void addVersionFlag(CLI::App &app) {
  // Thrown while the command line is read, once every option is in place,
  // so that it stops the parse before a verb runs or is required.
  app.add_flag_callback(
      "--version", [] { throw VersionRequested{}; },
      "Print the version of this program and of the module it would load");
}

int printVersion(const CommonOptions &options) {
  try {
    std::string module = describeModule(modulePath(options));
    std::cout << "tessaline-host " TESSALINE_VERSION "\nmodule: " << module << '\n';
    return kExitOk;
  } catch (const LoadError &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace host::cli
