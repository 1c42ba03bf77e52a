// The module files the process has loaded, in load order, and which of them
// offers a server: what every subsystem asks before it makes an instance.
#ifndef HOST_LOADED_MODULES_H
#define HOST_LOADED_MODULES_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/module_file.h"

namespace host {

// One list per process, as the application keeps one: a server name is
// looked up in the modules in the order they were loaded, and the first that
// offers it serves it. Only the host (host.h) adds and removes modules; the
// subsystems below it only look them up. Main thread.
class LoadedModules {
 public:
  static LoadedModules &instance();

  const std::vector<std::unique_ptr<ModuleFile>> &all() const { return modules_; }
  bool empty() const { return modules_.empty(); }

  // The first loaded module that offers `server` of `className`; null when
  // none does.
  const ModuleFile *offering(std::string_view className, std::string_view server) const;
  // The names of every server of `className` the loaded modules offer, in
  // load order: what a "did you mean" suggestion picks from.
  std::vector<std::string> serverNames(std::string_view className) const;

  ModuleFile &add(std::unique_ptr<ModuleFile> module);
  ModuleFile &last() { return *modules_.back(); }
  // Shuts down and unloads the last loaded module.
  void removeLast() { modules_.pop_back(); }

 private:
  LoadedModules() = default;

  std::vector<std::unique_ptr<ModuleFile>> modules_;
};

}  // namespace host

#endif
