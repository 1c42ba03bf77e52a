#include "host/host.h"

#include <initializer_list>

#include <lwsdk/files.h>
#include <lwsdk/host.h>
#include <lwsdk/interface.h>
#include <lwsdk/panel.h>
#include <lwsdk/xpanel.h>

#include "host/nodes/com_ring.h"
#include "host/nodes/node_globals.h"
#include "host/nodes/node_system.h"
#include "host/panels/classic_service.h"
#include "host/panels/xpanel_service.h"
#include "host/services/scene_services.h"
#include "host/shading/scene_commands.h"
#include "host/shading/scene_instances.h"
#include "host/shading/shading_nodes.h"

namespace host {

Host &Host::instance() {
  static Host host;
  return host;
}

// The subsystems are made first, so that they outlive the host: its
// destructor unloads the modules, which may still call them.
Host::Host() {
  identity();
  messages();
  instanceUpdates();
  commands();
  loadedModules();
  // Instances and module nodes call the panels as they end.
  panels::XPanelService::instance();
  panels::ClassicPanelService::instance();
  defineGlobals();
  SceneServices::instance().setSurfaceEditorMaker([](scene::Surface &surface) {
    return shading::SceneInstances::instance().surfaceEditor(surface);
  });
  shading::SceneCommands::define(commands());
  shading::defineShadingNodes();
}

// Modules go first, while every service they may call back into at shutdown
// and unload is still alive. Only a last resort: a module loaded after the
// host was made has its own static objects destroyed before this runs at
// exit, and its instances may need them as they end; programs unload the
// modules before main returns (tessaline-host's ModuleLifetime).
Host::~Host() {
  unloadModules();
}

void Host::defineGlobals() {
  GlobalRegistry &registry = globals();
  registry.defineWord(LWSYSTEMID_GLOBAL, [] { return HostIdentity::instance().systemId(); });
  registry.defineWord(LWPRODUCTINFO_GLOBAL, [] { return HostIdentity::instance().productInfo(); });
  registry.define(LWMESSAGEFUNCS_GLOBAL, MessageLog::table());
  registry.define(LWINSTUPDATE_GLOBAL, reinterpret_cast<void *>(InstanceUpdateLog::function()));
  registry.define(LWCOMMANDINTERFACE_GLOBAL,
                  reinterpret_cast<void *>(CommandInterpreter::function()));
  registry.define(LWNODEFUNCS_GLOBAL, nodes::nodeFuncsTable());
  registry.define(LWNODEINPUTFUNCS_GLOBAL, nodes::nodeInputFuncsTable());
  registry.define(LWNODEINPUTFUNCS2_GLOBAL,
                  [] { return nodes::nodeInputFuncs2For(HostIdentity::instance()); });
  registry.define(LWNODEOUTPUTFUNCS_GLOBAL, nodes::nodeOutputFuncsTable());
  registry.define(LWNODEUTILITYFUNCS_GLOBAL, nodes::nodeUtilityFuncsTable());
  registry.define(LWNODEEDITORFUNCS_GLOBAL, nodes::nodeEditorFuncsTable());
  registry.define(LWCOMRING_GLOBAL, ComRing::table());
  SceneServices::defineGlobals(registry);
  registry.define(LWXPANELFUNCS_GLOBAL, panels::XPanelService::table());
  registry.define(LWPANELFUNCS_GLOBAL, panels::ClassicPanelService::table());
}

void Host::playRenderNode() {
  for (const char *name :
       {LWXPANELFUNCS_GLOBAL, LWPANELFUNCS_GLOBAL, LWFILEREQFUNC_GLOBAL, LWMESSAGEFUNCS_GLOBAL,
        LWINTERFACEINFO_GLOBAL, LWCOMMANDINTERFACE_GLOBAL, LWDIRINFOFUNC_GLOBAL}) {
    globals().withhold(name);
  }
}

ModuleFile &Host::loadModule(const std::string &path) {
  return adopt(std::make_unique<ModuleFile>(path));
}

ModuleFile &Host::attachModule(ModuleDescriptor &descriptor, const std::string &name) {
  return adopt(std::make_unique<ModuleFile>(descriptor, name));
}

ModuleFile &Host::adopt(std::unique_ptr<ModuleFile> module) {
  ModuleFile &added = loadedModules().add(std::move(module));
  globals().attach(added);
  return added;
}

void Host::unloadModules() {
  // Instances go while their modules are still there to destroy them.
  shading::SceneInstances::instance().clear();
  // Module nodes must not outlive the module whose code they run.
  nodes::NodeSystem::instance().reset();
  LoadedModules &loaded = loadedModules();
  while (!loaded.empty()) {
    globals().detach(loaded.last());
    loaded.removeLast();
  }
}

void Host::reset() {
  identity().reset();
  globals().reset();
  messages().clear();
  instanceUpdates().clear();
  commands().clear();
  shading::SceneInstances::instance().clear();
  // Graphs first: destroying their module nodes may still call the panels,
  // the ring and the scene.
  nodes::NodeSystem::instance().reset();
  panels::XPanelService::instance().reset();
  panels::ClassicPanelService::instance().reset();
  ComRing::instance().reset();
  SceneServices::instance().reset();
  shading::SceneCommands::instance().reset();
}

}  // namespace host
