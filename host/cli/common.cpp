#include <filesystem>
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

void applyFolders(const CommonOptions &options, const std::string &scene) {
  namespace fs = std::filesystem;
  const auto absolute = [](const fs::path &path) {
    std::error_code error;
    fs::path made = fs::absolute(path, error);
    return (error ? path : made).lexically_normal().string();
  };
  fs::path content = fs::current_path();
  if (!scene.empty()) content = fs::absolute(scene).parent_path();
  std::string settings = Folders::userSettingsFolder();
  if (settings.empty()) settings = content.string();
  Folders &folders = SceneServices::instance().folders();
  folders.set("Content", absolute(options.content.empty() ? content : fs::path(options.content)));
  folders.set("Settings",
              absolute(options.settings.empty() ? fs::path(settings) : fs::path(options.settings)));
  folders.set("Install", absolute(options.install.empty() ? executableDirectory()
                                                          : fs::path(options.install)));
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
