#include <iostream>

#include <host/host.h>
#include <host/paths.h>
#include <host/services/scene_services.h>
#include <host/shading/record_layout.h>
#include <host/shading/scene_instances.h>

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

bool prepareScene(bool keepGoing) {
  scene::Scene &scene = SceneServices::instance().scene();
  for (const std::string &warning : shading::repeatedMasters(scene)) {
    std::cerr << "tessaline-host: warning: " << warning << '\n';
  }
  const std::vector<std::string> problems = shading::SceneInstances::instance().instantiate(
      scene, shading::layoutFor(Host::instance().identity()));
  for (const std::string &problem : problems) {
    std::cerr << "tessaline-host: " << (keepGoing ? "warning: " : "") << problem << '\n';
  }
  return problems.empty() || keepGoing;
}

}  // namespace host::cli
