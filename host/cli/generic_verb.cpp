// generic SERVER: runs a "LayoutGeneric" server of the module (the settings
// command) on a scene, as the application does from a menu entry, with the
// same scripted user as the panel verb; the panel it opens is the one the
// user's panel actions act on.
#include <iostream>
#include <memory>

#include <lwsdk/handler.h>
#include <lwsdk/module.h>

#include <host/host.h>
#include <host/panels/xpanel_service.h>
#include <host/panels/xpanel_text.h>

#include "panel_session.h"
#include "verbs.h"

namespace host::cli {
namespace {

// The interface version the application activates "LayoutGeneric" with.
constexpr int kGenericVersion = 1;

struct GenericRequest {
  std::string server;
  SessionOptions session;
};

int runGeneric(CLI::App &verb, const CommonOptions &common, const GenericRequest &request) {
  const std::filesystem::path module = modulePath(common);
  try {
    PanelSession session(verb, common, module.string(), request.session);
    const ModuleFile &file = *Host::instance().modules().front();
    if (!file.find(LWLAYOUTGENERIC_CLASS, request.server)) {
      throw std::runtime_error("no server \"" + request.server + "\" of class " +
                               LWLAYOUTGENERIC_CLASS + " in " + file.path());
    }
    auto &xpanels = panels::XPanelService::instance();
    const std::size_t before = xpanels.panels().size();
    LWLayoutGeneric local = Host::instance().commands().layoutGeneric();
    const int result =
        file.activate(LWLAYOUTGENERIC_CLASS, request.server, kGenericVersion, &local);
    if (result != AFUNC_OK) {
      throw std::runtime_error(request.server + " failed with result " + std::to_string(result));
    }
    panels::XPanel *panel = nullptr;
    const auto made = xpanels.panels();
    for (std::size_t i = made.size(); i > before; --i) {
      if (!made[i - 1]->destroyed()) {
        panel = made[i - 1];
        break;
      }
    }
    session.stopOnFailedAnswer();
    if (!panel) {
      // Nothing to act on: only answers and alert levels can take part.
      for (const UserAction &action : session.actions()) {
        if (action.verb == "set" || action.verb == "click" || action.verb == "pick") {
          throw std::runtime_error(action.origin + ": " + request.server +
                                   " opened no panel to act on");
        }
      }
    }
    session.checkActions(panel);
    session.perform([panel](const UserAction &action) { actOnPanel(*panel, action); });
    std::cout << request.server << " (" << LWLAYOUTGENERIC_CLASS << ")\n";
    if (panel) {
      std::cout << "panel:\n";
      panels::printXPanel(std::cout, *panel);
    }
    session.report(std::cout, panel);
    return kExitOk;
  } catch (const std::exception &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace

void addGenericVerb(CLI::App &app, const CommonOptions &options, int &exitCode) {
  CLI::App *verb = app.add_subcommand(
      "generic", "Run a LayoutGeneric server (the settings command) on a scene, as a user would");
  auto request = std::make_shared<GenericRequest>();
  verb->add_option("SERVER", request->server, "Server name, e.g. veskTessaline")->required();
  addSessionOptions(*verb, request->session);
  verb->callback(
      [verb, &options, &exitCode, request] { exitCode = runGeneric(*verb, options, *request); });
}

}  // namespace host::cli
