#include <filesystem>
#include <iostream>

#include <host/paths.h>
#include <host/services/scene_services.h>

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

}  // namespace host::cli
