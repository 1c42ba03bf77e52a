// session SCENE --script FILE: a live session on one scene, played as the
// application plays an artist's work between previews (docs/sessions.md).
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <host/callback_trace.h>
#include <host/editing/live_session.h>
#include <host/host.h>
#include <host/identity.h>
#include <host/nodes/graph_error.h>
#include <host/output_file.h>
#include <host/panels/classic_service.h>
#include <host/panels/classic_text.h>
#include <host/panels/server_panel.h>
#include <host/panels/xpanel_service.h>
#include <host/services/scene_services.h>

#include "panel_session.h"
#include "verbs.h"

namespace host::cli {
namespace {

using editing::LiveSession;

struct SessionRequest {
  std::string scene;
  std::vector<std::string> scripts;
  std::string size = "320x240";
  int threads = 0;
  std::string hostVersion;
  bool trace = false;
  std::string folder;  // --out
};

// Previews: small frames, and no budget to reckon.
std::pair<int, int> parsePreviewSize(const std::string &text) {
  // A preview size is checked only against 8192 on each side, with no memory budget: "9000x100" is
  // refused because its width is too large, while "8192x8192" passes.
  const auto size = parseSize(text);
  if (size.first > 8192 || size.second > 8192) {
    throw std::invalid_argument("--size \"" + text + "\": a preview is at most 8192x8192");
  }
  return size;
}

// Answers are queued by queueAnswers before any action runs, so play skips these verbs rather than
// performing them.
bool isAnswer(const std::string &verb) {
  return verb == "dialog" || verb == "form" || verb == "answer" || verb == "file";
}

// Verbs the live session performs itself; readSession checks every other verb as a panel action.
bool isOwnVerb(const std::string &verb) {
  const auto &own = LiveSession::verbs();
  return std::find(own.begin(), own.end(), verb) != own.end();
}

// A file the action writes must be one the host can write: a long session
// should not end in "cannot write".
void checkOutput(const UserAction &action, const std::string &folder) {
  // Only render, explain and save write a file. The optional first word of the argument names it,
  // resolved against the --out folder, and "-" is not checked as a file.
  const char *what = action.verb == "render"    ? "image"
                     : action.verb == "explain" ? "explanation"
                     : action.verb == "save"    ? "scene"
                                                : nullptr;
  if (!what) return;
  const std::optional<std::string> file = editing::Words(action.argument).optional();
  if (file && *file != "-") checkWritable(LiveSession::resolve(*file, folder), what);
}

// Every action of the scripts, each checked as far as it can be before
// anything runs. Throws std::runtime_error "FILE:LINE: what".
std::vector<UserAction> readSession(const std::vector<std::string> &scripts,
                                    const std::string &folder) {
  // Scripts are read in the order given and their actions are joined into one list, so a panel
  // opened in one script stays open for the next.
  std::vector<std::string> verbs = userVerbs();
  verbs.insert(verbs.end(), LiveSession::verbs().begin(), LiveSession::verbs().end());
  std::vector<UserAction> actions;
  for (const std::string &script : scripts) {
    std::vector<UserAction> read = readScriptFile(script, verbs);
    actions.insert(actions.end(), read.begin(), read.end());
  }
  // Answers are checked across the whole list at once, before each action is checked on its own.
  checkAnswers(actions);
  // Tracks panels through the script without running anything. "panel" opens one and "close" or
  // "reload" shuts it. For example, "panel X", "close", "set a 1" fails at the set.
  bool panelOpen = false;
  for (const UserAction &action : actions) {
    try {
      if (isOwnVerb(action.verb)) {
        LiveSession::check(action.verb, action.argument, folder);
        checkOutput(action, folder);
      } else {
        // No panel exists yet, so the action is checked without one.
        checkPanelAction(nullptr, action);
      }
      if (action.verb == "panel") panelOpen = true;
      if (action.verb == "close" || action.verb == "reload") panelOpen = false;
      const bool onPanel = action.verb == "set" || action.verb == "click" || action.verb == "pick";
      if (onPanel && !panelOpen) {
        throw std::invalid_argument("no panel is open (open one with \"panel\" first)");
      }
    } catch (const std::logic_error &error) {
      throw std::runtime_error(action.origin + ": " + error.what());
    }
  }
  return actions;
}

// The scripted user's actions on the open panel.
void actOnOpenPanel(panels::XPanel *panel, const std::string &verb, const std::string &argument,
                    std::ostream &out) {
  // Actions that come from the session carry no script line, so their origin is the verb and
  // argument themselves.
  const UserAction action{verb, argument, verb + " " + argument};
  // An alert is answered without a panel, and so is handled before the panel check.
  if (verb == "alert") {
    performActions({action}, out, [](const UserAction &) {});
    return;
  }
  if (!panel) throw std::invalid_argument("no panel is open");
  checkPanelAction(panel, action);
  actOnPanel(*panel, action);
}

// An answer the services could not use stops the session where it failed.
class AnswerWatch {
 public:
  // Counting starts at the events already present, so failures from before this session are never
  // reported.
  AnswerWatch() : seen_(panels::XPanelService::instance().events().size()) {}
  void check() {
    const auto &events = panels::XPanelService::instance().events();
    // Each call examines only the events added since the last call. The first failed answer stops
    // the check with its detail as the message.
    for (; seen_ < events.size(); ++seen_) {
      if (events[seen_].kind == panels::XPanelEventKind::AnswerFailed) {
        throw std::invalid_argument(events[seen_].detail);
      }
    }
  }

 private:
  std::size_t seen_;
};

// Points the host's reports back at stderr however the session ends.
struct SessionHooks {
  // Runs however playSession leaves once this object exists, whether by return or by exception, so
  // later output returns to stderr and queued answers are dropped.
  ~SessionHooks() {
    forgetAnswers();
    CallbackTrace::setStream(nullptr);
    Host::instance().messages().setEcho(&std::cerr);
  }
};

// Plays the actions; on the first that fails, one line naming it, and
// nothing written.
bool play(LiveSession &session, const std::vector<UserAction> &actions) {
  AnswerWatch answers;
  // Starts from the dialogs already open, so only those opened by the script's actions are
  // printed.
  std::size_t dialogsShown = panels::ClassicPanelService::instance().panels().size();
  for (const UserAction &action : actions) {
    if (isAnswer(action.verb)) continue;  // queued before the first action
    std::cout << "> " << action.verb << (action.argument.empty() ? "" : " ") << action.argument
              << '\n';
    try {
      session.perform(action.verb, action.argument);
      // The dialogs the action opened, with their rows as the user saw them.
      const auto dialogs = panels::ClassicPanelService::instance().panels();
      for (; dialogsShown < dialogs.size(); ++dialogsShown) {
        std::cout << "opened:\n";
        panels::printClassicPanel(std::cout, *dialogs[dialogsShown]);
      }
      answers.check();
    } catch (const std::exception &error) {
      // Flushed first, so the echoed actions appear before the failure line on stderr.
      std::cout.flush();
      // Files the session produced are held in memory, and playSession writes them only after
      // every action succeeds; their names are listed as not written.
      const std::string held = session.files().names();
      reportFailure(action.origin + ": " + error.what() + "; the session stopped" +
                    (held.empty() ? "" : " (nothing written: " + held + ")"));
      return false;
    }
  }
  return true;
}

// Arguments and all scripts are checked before the module and scene load, so a mistake on any
// script line fails without loading anything.
int playSession(const CommonOptions &common, const SessionRequest &request) {
  try {
    const auto [width, height] = parsePreviewSize(request.size);
    if (request.threads < 0) {
      throw std::invalid_argument("--threads " + std::to_string(request.threads) +
                                  ": a count of threads is 0 (one per processor) or more");
    }
    if (request.scripts.empty()) throw std::invalid_argument("give the actions with --script FILE");
    if (!request.folder.empty() && !std::filesystem::is_directory(request.folder)) {
      throw std::invalid_argument("--out " + request.folder + ": there is no such folder");
    }
    const std::vector<UserAction> actions = readSession(request.scripts, request.folder);
    if (!request.hostVersion.empty()) {
      Host::instance().identity().setProductInfo(parseHostVersion(request.hostVersion));
    }
    applyFolders(common, request.scene);
    Host::instance().loadModule(modulePath(common).string());
    scene::Scene &scene = SceneServices::instance().loadScene(request.scene);
    reportWarnings(scene.loadWarnings());
    // Created before the echo and trace are pointed at stdout, so every later exit restores them.
    SessionHooks hooks;
    if (request.trace) CallbackTrace::setStream(&std::cout);
    Host::instance().messages().setEcho(&std::cout);
    if (!prepareScene(false)) return kExitFailure;
    // Answers must be queued before the session starts, since actions may open dialogs that
    // consume them.
    queueAnswers(actions, std::cout);
    LiveSession session(
        {width, height, request.threads, request.folder}, std::cout,
        [](panels::XPanel *panel, const std::string &verb, const std::string &argument) {
          actOnOpenPanel(panel, verb, argument, std::cout);
        });
    // A failed action returns before the write loop below, so nothing is written.
    if (!play(session, actions)) return kExitFailure;
    // Answers that no dialog took are only warned about and do not fail the run.
    for (const std::string &unused : unusedAnswers(actions)) {
      std::cerr << "tessaline-host: warning: " << unused << '\n';
    }
    for (const auto &[path, bytes] : session.files().all()) {
      writeWhole(path, bytes);
      std::cout << "wrote " << path << '\n';
    }
    return kExitOk;
  } catch (const std::exception &error) {
    std::cout.flush();
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace

void addSessionVerb(CLI::App &app, const CommonOptions &options, int &exitCode) {
  CLI::App *verb = app.add_subcommand(
      "session", "Play a live session on a scene: edits, panels and previews, as the application");
  auto request = std::make_shared<SessionRequest>();
  verb->add_option("SCENE", request->scene, "Scene file the session starts from")->required();
  // Each --script takes one file, and every occurrence is kept in order rather than the last
  // replacing the others.
  verb->add_option("--script", request->scripts, "The session's actions, one per line (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  verb->add_option("--size", request->size, "Size of the frames rendered, WIDTHxHEIGHT")
      ->capture_default_str();
  verb->add_option("--threads", request->threads, "Render threads (0: one per processor)")
      ->capture_default_str();
  verb->add_option("--host-version", request->hostVersion,
                   "Application version to play, e.g. 9.5 or 11.0 (default: 11.0)");
  verb->add_option("--out", request->folder,
                   "Folder for the files the script names with relative paths (default: here)");
  verb->add_flag("--trace", request->trace,
                 "Print each callback the module receives, with its arguments, as it happens");
  // options and exitCode are captured by reference and must outlive parsing; the shared request
  // keeps the parsed values alive for the callback.
  verb->callback([&options, &exitCode, request] { exitCode = playSession(options, *request); });
}

}  // namespace host::cli
