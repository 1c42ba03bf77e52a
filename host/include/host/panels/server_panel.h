// A module server's panel, reached the way the application reaches it when
// the user adds the server and opens its settings: make an instance through
// the server's handler class, then ask the matching "...Interface" class
// for the panel.
#ifndef HOST_PANELS_SERVER_PANEL_H
#define HOST_PANELS_SERVER_PANEL_H

#include <memory>
#include <stdexcept>
#include <string>

#include <lwsdk/handler.h>

#include "host/module_file.h"
#include "host/panels/xpanel.h"

namespace host::panels {

// Why there is no panel to show, in words for a user: the server is
// unknown, could not be activated or made, or gives no panel. The module's
// own failure messages, if any, went to the message log.
class ServerPanelError : public std::runtime_error {
 public:
  explicit ServerPanelError(const std::string &what) : std::runtime_error(what) {}
};

// The handler classes tried, in order, for a server name.
inline constexpr const char *kPanelHandlerClasses[] = {LWNODE_HCLASS, LWMASTER_HCLASS,
                                                       LWSHADER_HCLASS};

// The panel of a live instance of `server` (class `handlerClass`), as the
// application opens it: the module's matching "...Interface" server is
// activated with an LWInterface record for the instance and gives the panel.
// Throws ServerPanelError when it has no such server, the activation fails
// or no live panel comes back.
XPanel &openInterfacePanel(const ModuleFile &module, const std::string &handlerClass,
                           const std::string &server, LWInstance instance);

// One instance with its panel; destroying the session destroys the panel
// (as the host does when the user removes the server), then the instance.
class ServerPanelSession {
 public:
  // Looks for `server` under the handler classes above in the modules loaded
  // into the host (Host::loadModule), the first module first. A node is
  // added to a node editor of its own; a master or a shader is activated
  // here and created with a null context (there is no scene item or surface
  // to give it). `handlerClass`, when given, is the one class tried (a name
  // may be both a master and a shader). Throws ServerPanelError.
  explicit ServerPanelSession(const std::string &server, const std::string &handlerClass = {});
  ~ServerPanelSession();
  ServerPanelSession(const ServerPanelSession &) = delete;
  ServerPanelSession &operator=(const ServerPanelSession &) = delete;

  const std::string &server() const { return server_; }
  const std::string &handlerClass() const { return handlerClass_; }
  LWInstance instance() const { return instance_; }
  XPanel &panel() const { return *panel_; }

 private:
  void createNode();
  void createHandler();
  void openInterface();
  void destroyInstance();

  std::string server_;
  std::string handlerClass_;
  const ModuleFile *module_ = nullptr;
  NodeEditorID editor_ = nullptr;  // nodes only
  LWInstanceFuncs instanceFuncs_{};
  LWItemFuncs itemFuncs_{};
  LWRenderFuncs renderFuncs_{};
  LWMasterHandler master_{};
  LWShaderHandler shader_{};
  LWInstance instance_ = nullptr;
  XPanel *panel_ = nullptr;
};

}  // namespace host::panels

#endif
