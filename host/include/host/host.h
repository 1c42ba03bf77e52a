// The one headless host of the process: its identity, globals, messages,
// commands and the module files it has loaded.
#ifndef HOST_HOST_H
#define HOST_HOST_H

#include <memory>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/globals.h"
#include "host/identity.h"
#include "host/instance_updates.h"
#include "host/loaded_modules.h"
#include "host/messages.h"
#include "host/module_file.h"

namespace host {

// A real host process runs one host, and so does this one: the global tables
// handed to modules are static and act on this object, so a module may keep
// them for its whole life. Tests call reset() between cases rather than
// making a new host.
//
// The host defines these globals: "System ID" and "Product Info" (words from
// identity()), "Info Messages 2" (MessageLog::table()), "Instance Update"
// (InstanceUpdateLog::function()), "LW Command Interface"
// (CommandInterpreter::function()); the node globals and the ring
// (nodes/node_globals.h, nodes/com_ring.h); the scene, file and folder globals
// (services/scene_services.h); "LWXPanel" and "LWPanelServices"
// (panels/xpanel_service.h, panels/classic_service.h). reset() also resets
// the node system, the ring, the panels and the scene, and destroys the
// scene's plug-in instances (shading/scene_instances.h). The scene commands a
// module issues (StatusMsg, Surf_SetSurf, ...) are shading/scene_commands.h.
class Host {
 public:
  static Host &instance();

  // Each subsystem owns its process-wide state; the host composes them.
  HostIdentity &identity() { return HostIdentity::instance(); }
  GlobalRegistry &globals() { return GlobalRegistry::instance(); }
  MessageLog &messages() { return MessageLog::instance(); }
  InstanceUpdateLog &instanceUpdates() { return InstanceUpdateLog::instance(); }
  CommandInterpreter &commands() { return CommandInterpreter::instance(); }
  LoadedModules &loadedModules() { return LoadedModules::instance(); }

  // Loads a module file and keeps it until unloadModules() or the end of the
  // process; its "Global" servers then answer names the host does not define.
  // Throws LoadError (see ModuleFile).
  ModuleFile &loadModule(const std::string &path);
  // The same for a module linked into this program (see ModuleFile).
  ModuleFile &attachModule(ModuleDescriptor &descriptor, const std::string &name);
  const std::vector<std::unique_ptr<ModuleFile>> &modules() const {
    return LoadedModules::instance().all();
  }
  // Destroys the scene's plug-in instances, then shuts down and unloads every
  // loaded module, the last loaded first.
  void unloadModules();

  // Plays one of the application's network render nodes, which run modules
  // without any user interface: withholds "LWXPanel", "LWPanelServices",
  // "File Request 2", "Info Messages 2", "LW Interface Info 5",
  // "LW Command Interface" and "Directory Info" until reset(). Call it
  // before loading the module, which may look globals up as it starts.
  void playRenderNode();

  // Back to a clean state: default identity (Layout, 11.0), no withheld
  // globals, zeroed use counts, empty logs and scripts, no command stubs.
  // Loaded modules stay loaded, as a module outlives scenes in the
  // application; unloadModules() ends them.
  void reset();

 private:
  Host();
  ~Host();
  void defineGlobals();
  ModuleFile &adopt(std::unique_ptr<ModuleFile> module);
};

}  // namespace host

#endif
