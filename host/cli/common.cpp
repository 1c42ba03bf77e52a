#include <iostream>

#include <host/paths.h>

#include "verbs.h"

namespace host::cli {

std::filesystem::path modulePath(const CommonOptions &options, const std::string &given) {
  if (!given.empty()) return given;
  if (!options.module.empty()) return options.module;
  return defaultModulePath();
}

void reportFailure(const std::string &what) {
  std::cerr << "tessaline-host: " << what << '\n';
}

void reportWarnings(const std::vector<std::string> &warnings) {
  for (const std::string &warning : warnings) std::cerr << warning << '\n';
}

}  // namespace host::cli
