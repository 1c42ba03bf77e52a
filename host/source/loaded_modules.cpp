/*
 * Keeps one process-wide list of loaded module files, which it owns, and searches them in load
 * order, so the earliest module offering a class and server name answers a lookup.
 */
#include "host/loaded_modules.h"

#include <utility>

namespace host {

LoadedModules &LoadedModules::instance() {
  static LoadedModules modules;
  return modules;
}

const ModuleFile *LoadedModules::offering(std::string_view className,
                                          std::string_view server) const {
  for (const auto &module : modules_) {
    if (module->find(className, server)) return module.get();
  }
  return nullptr;
}

std::vector<std::string> LoadedModules::serverNames(std::string_view className) const {
  std::vector<std::string> names;
  for (const auto &module : modules_) {
    for (const ServerInfo &info : module->servers()) {
      if (info.className == className) names.push_back(info.name);
    }
  }
  return names;
}

ModuleFile &LoadedModules::add(std::unique_ptr<ModuleFile> module) {
  modules_.push_back(std::move(module));
  // The reference stays valid when later adds grow the vector, since only the owning pointers
  // move.
  return *modules_.back();
}

}  // namespace host
