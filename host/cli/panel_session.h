// What a panel session shares between the verbs that play one (panel,
// generic): the scene it works on, the scripted user, and the report of
// what the module did.
#ifndef HOST_CLI_PANEL_SESSION_H
#define HOST_CLI_PANEL_SESSION_H

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include <host/panels/xpanel.h>

#include "user_script.h"
#include "verbs.h"

namespace host::cli {

struct SessionOptions {
  std::string scene;        // --scene
  std::string hostVersion;  // --host-version
  std::string save;         // --save
  std::string draw;         // --draw
  UserOptions user;
};

void addSessionOptions(CLI::App &verb, SessionOptions &options);

// A panel action of the user (set, click, pick) on `panel`. Throws
// std::logic_error for a malformed one.
void actOnPanel(panels::XPanel &panel, const UserAction &action);

// One session, from start to report. Messages the module shows go into the
// session's transcript while it lives.
class PanelSession {
 public:
  // Loads the module, sets the host version, loads the scene (with its
  // instances) and queues the user's answers. Throws std::runtime_error.
  PanelSession(const CLI::App &verb, const CommonOptions &common, const std::string &module,
               const SessionOptions &options);
  ~PanelSession();
  PanelSession(const PanelSession &) = delete;
  PanelSession &operator=(const PanelSession &) = delete;

  bool hasScene() const { return !options_.scene.empty(); }
  // The panel of the scene's master of that name, added to the scene first
  // when it holds none. Null when the module gives no panel.
  panels::XPanel *sceneMasterPanel(const std::string &server);

  // The panel actions in order, each through `act`.
  void perform(const std::function<void(const UserAction &)> &act);

  // What happened, for stdout: the transcript, the commands the module
  // issued, the files it wrote, the panels it opened; then --draw and --save.
  void report(std::ostream &out, const panels::XPanel *panel);

  std::ostream &transcript() { return transcript_; }

 private:
  void drawTo(const std::string &path, const panels::XPanel *panel) const;

  // The files below the host's Content and Settings folders, to tell what
  // the session deleted.
  std::vector<std::string> listFiles() const;

  SessionOptions options_;
  std::vector<std::string> filesBefore_;
  std::vector<UserAction> actions_;
  std::ostringstream transcript_;
};

}  // namespace host::cli

#endif
