/*
 * Creates an instance of a module's server and opens the panel that the matching interface server
 * gives it. ServerPanelSession finds the server in the loaded modules under one of
 * kPanelHandlerClasses. It creates the instance either as a node in a host-owned node editor or
 * through the handler's create callback. It then activates the interface and checks that the
 * returned panel is a live host panel. Destruction, or a constructor that fails, destroys the
 * panel if it is still alive and then the instance.
 */
#include "host/panels/server_panel.h"

#include <lwsdk/module.h>

#include "host/loaded_modules.h"
#include "host/nodes/editor.h"
#include "host/nodes/graph_error.h"
#include "host/nodes/module_node.h"
#include "host/nodes/node_system.h"
#include "host/panels/xpanel_service.h"

namespace host::panels {
namespace {

constexpr std::string_view kHandlerSuffix = "Handler";

std::string interfaceClassOf(const std::string &handlerClass) {
  // Swaps the trailing "Handler" for "Interface", e.g. "ShaderHandler" gives "ShaderInterface".
  return handlerClass.substr(0, handlerClass.size() - kHandlerSuffix.size()) + "Interface";
}

std::string handlerClassList() {
  std::string list;
  for (const char *name : kPanelHandlerClasses) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

std::string activationFailure(const std::string &what, int result) {
  return what + " failed with result " + std::to_string(result) +
         (result == AFUNC_BADVERSION ? " (version not supported)" : "") +
         (result == AFUNC_BADAPP ? " (the module reported why)" : "");
}

}  // namespace

XPanel &openInterfacePanel(const ModuleFile &module, const std::string &handlerClass,
                           const std::string &server, LWInstance instance) {
  std::string interfaceClass = interfaceClassOf(handlerClass);
  if (!module.find(interfaceClass, server)) {
    throw ServerPanelError(server + " has no panel: the module has no " + interfaceClass +
                           " server of that name");
  }
  // The record starts with the instance and no panel; activation is expected to fill in the panel.
  LWInterface record{instance, nullptr};
  int result = module.activate(interfaceClass, server, LWINTERFACE_VERSION_MIN, &record);
  if (result != AFUNC_OK) {
    throw ServerPanelError(
        activationFailure("activating " + interfaceClass + " " + server, result));
  }
  if (!record.panel) throw ServerPanelError(server + " has no panel: its interface gave none");
  // The handle must map to a panel made through the host's XPanel service; any other value is
  // refused, never used.
  XPanel *panel = XPanelService::instance().find(record.panel);
  if (!panel || panel->destroyed()) {
    throw ServerPanelError(server + " gave a panel that is not one of the host's live panels");
  }
  return *panel;
}

ServerPanelSession::ServerPanelSession(const std::string &server, const std::string &onlyClass)
    : server_(server) {
  const auto &modules = LoadedModules::instance().all();
  if (modules.empty()) throw ServerPanelError("no module is loaded");
  bool knownClass = onlyClass.empty();
  // An empty onlyClass accepts every class; otherwise it must match one of kPanelHandlerClasses.
  for (const char *handlerClass : kPanelHandlerClasses) knownClass |= onlyClass == handlerClass;
  if (!knownClass) {
    throw ServerPanelError("\"" + onlyClass + "\" is not a class with panels (expected one of " +
                           handlerClassList() + ")");
  }
  for (const char *handlerClass : kPanelHandlerClasses) {
    if (!onlyClass.empty() && onlyClass != handlerClass) continue;
    for (const auto &module : modules) {
      // The first match wins. Classes are tried in kPanelHandlerClasses order and modules in load
      // order, and once module_ is set no later match replaces it.
      if (!module_ && module->find(handlerClass, server)) {
        module_ = module.get();
        handlerClass_ = handlerClass;
      }
    }
  }
  if (!module_) {
    throw ServerPanelError("no server \"" + server + "\" of class " +
                           (onlyClass.empty() ? handlerClassList() : onlyClass) + " in " +
                           modules.front()->path());
  }
  try {
    if (handlerClass_ == LWNODE_HCLASS) {
      createNode();
    } else {
      createHandler();
    }
    openInterface();
  } catch (...) {
    destroyInstance();
    throw;
  }
}

ServerPanelSession::~ServerPanelSession() {
  // The panel goes before the instance it shows, and only if it is not already destroyed.
  if (panel_ && !panel_->destroyed()) XPanelService::instance().destroy(panel_->handle());
  destroyInstance();
}

void ServerPanelSession::createNode() {
  nodes::NodeSystem &system = nodes::NodeSystem::instance();
  nodes::NodeEditor &editor = system.createEditor("panel " + server_, "Root");
  // destroyInstance later removes the node by destroying this editor.
  editor.setHostOwned(true);
  editor_ = editor.id();
  try {
    instance_ = editor.addModuleNode(server_).instance();
  } catch (const nodes::GraphError &e) {
    // Graph errors are rethrown as ServerPanelError, so callers handle one error type.
    throw ServerPanelError(e.what());
  }
}

void ServerPanelSession::createHandler() {
  void *record = nullptr;
  int version = 0;
  if (handlerClass_ == LWMASTER_HCLASS) {
    // The master and shader records both point at this session's function tables, which the module
    // fills during activation; any handler class other than master gets the shader record.
    master_ = {&instanceFuncs_, &itemFuncs_, LWMAST_SCENE, nullptr, nullptr};
    record = &master_;
    version = LWMASTER_VERSION;
  } else {
    shader_ = {&instanceFuncs_, &itemFuncs_, &renderFuncs_, nullptr, nullptr};
    record = &shader_;
    version = LWSHADER_VERSION_MAX;
  }
  int result = module_->activate(handlerClass_, server_, version, record);
  if (result != AFUNC_OK) {
    throw ServerPanelError(
        activationFailure("activating " + handlerClass_ + " " + server_, result));
  }
  // Without create there is no way to make an instance, so the session fails here.
  if (!instanceFuncs_.create) {
    throw ServerPanelError(server_ + " gave no create callback at activation");
  }
  LWError error = nullptr;
  instance_ = instanceFuncs_.create(instanceFuncs_.priv, nullptr, &error);
  if (!instance_) {
    // The module's own error text is used when it gives one.
    throw ServerPanelError(
        server_ + " could not be created: " + (error ? error : "the module gave no reason"));
  }
}

void ServerPanelSession::openInterface() {
  // Needs instance_ set, so it runs only after createNode or createHandler succeeds.
  panel_ = &openInterfacePanel(*module_, handlerClass_, server_, instance_);
}

void ServerPanelSession::destroyInstance() {
  // A node instance belongs to its editor, so it is removed with the editor and never passed to
  // instanceFuncs_.destroy.
  if (editor_) {
    nodes::NodeSystem::instance().destroyEditor(editor_);
  } else if (instance_ && instanceFuncs_.destroy) {
    instanceFuncs_.destroy(instance_);
  }
  // Both are cleared so that a second call, from the destructor after a failed constructor, does
  // nothing.
  editor_ = nullptr;
  instance_ = nullptr;
}

}  // namespace host::panels
