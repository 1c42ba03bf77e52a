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

// Checks a panel action (set, click, pick; others pass) as far as it can be
// known before it runs: its form, and with a `panel` that the control is
// there, of the right kind, and that a set value is one it holds. Throws
// std::logic_error.
void checkPanelAction(const panels::XPanel *panel, const UserAction &action);

// One session, from start to report. Messages the module shows go into the
// session's transcript while it lives.
class PanelSession {
 public:
  // Checks the options, the actions and the answers, then loads the module,
  // sets the host version, loads the scene (with its instances) and queues
  // the user's answers. Throws std::runtime_error, before the module is
  // loaded for a mistake in what was given.
  PanelSession(const CLI::App &verb, const CommonOptions &common, const std::string &module,
               const SessionOptions &options);
  PanelSession(const PanelSession &) = delete;
  PanelSession &operator=(const PanelSession &) = delete;

  bool hasScene() const { return !options_.scene.empty(); }
  const std::vector<UserAction> &actions() const { return actions_; }
  // The panel of the scene's master of that name, added to the scene first
  // when it holds none. Null when the module gives no panel.
  panels::XPanel *sceneMasterPanel(const std::string &server);

  // Checks every panel action against the panel they act on (null: there
  // is none), before the first runs. Throws std::runtime_error naming the
  // action.
  void checkActions(const panels::XPanel *panel) const;

  // Throws std::runtime_error when an answer failed since the last check: a
  // form answer the form could not take, a dialog step the dialog could
  // not take. The error names the answer and what the session had done.
  void stopOnFailedAnswer();

  // The panel actions in order, each through `act`, checked against
  // nothing more (see checkActions). Stops at the first that fails, or
  // after which an answer failed: throws std::runtime_error naming it and
  // what the session had done by then (files written or deleted).
  void perform(const std::function<void(const UserAction &)> &act);

  // What happened, for stdout: the transcript, the commands the module
  // issued, the files it wrote, the panels it opened; then --draw and --save.
  // Warns on stderr of answers nothing asked for.
  void report(std::ostream &out, const panels::XPanel *panel);

  std::ostream &transcript() { return transcript_; }

 private:
  void drawTo(const std::string &path, const panels::XPanel *panel) const;

  // The files below the host's Content and Settings folders, to tell what
  // the session deleted.
  std::vector<std::string> listFiles() const;
  // The files the session wrote and deleted so far.
  std::vector<std::string> filesWritten() const;
  std::vector<std::string> filesDeleted() const;
  // "(nothing was written or deleted)" or "(already wrote A; deleted B)".
  std::string doneSoFar() const;

  // Points the host's reports at the transcript while the session lives,
  // and back at stderr as it ends, however it ends (a constructor that
  // throws included), before the transcript goes.
  class TranscriptHooks {
   public:
    TranscriptHooks() = default;
    ~TranscriptHooks();
    TranscriptHooks(const TranscriptHooks &) = delete;
    TranscriptHooks &operator=(const TranscriptHooks &) = delete;
  };

  SessionOptions options_;
  std::vector<std::string> filesBefore_;
  std::vector<UserAction> actions_;
  std::ostringstream transcript_;
  TranscriptHooks hooks_;  // after transcript_, which it must not outlive
  // Events of the panel services already checked by stopOnFailedAnswer.
  std::size_t formEventsSeen_ = 0, dialogEventsSeen_ = 0;
};

}  // namespace host::cli

#endif
