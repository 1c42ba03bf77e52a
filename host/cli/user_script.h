// The user of a panel session, played from the command line or a script
// file: the panel actions in order, and the answers for every modal thing
// the module opens (list dialogs, forms, questions, file requests).
#ifndef HOST_CLI_USER_SCRIPT_H
#define HOST_CLI_USER_SCRIPT_H

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace host::cli {

// One thing the user does: the option's name without dashes ("set",
// "dialog", ...) and what follows it; `origin` says where it was given
// ("--set 0x801=2", "look.script:3").
struct UserAction {
  std::string verb;
  std::string argument;
  std::string origin;
};

// The options of a scripted user, repeatable and kept in the order given.
struct UserOptions {
  std::vector<std::string> sets, clicks, picks, dialogs, forms, answers, files, alerts, scripts;
};

void addUserOptions(CLI::App &verb, UserOptions &options);

// The actions of a scripted user: set, click, pick, dialog, form, answer,
// file, alert, script.
const std::vector<std::string> &userVerbs();

// The lines of a script file as actions, each line's first word one of
// `verbs` ("script FILE" puts that file's lines in its place). Throws
// std::runtime_error naming the file and line of a line it cannot read.
std::vector<UserAction> readScriptFile(const std::string &path,
                                       const std::vector<std::string> &verbs);

// Every action in order: the options as given, a --script file's lines in
// its place. Throws std::runtime_error naming the option or file and line.
std::vector<UserAction> collectActions(const CLI::App &verb, const UserOptions &options);

// Checks every answer (dialog, form, answer, file) and alert level as far
// as it can be known before anything runs, touching nothing. Throws
// std::runtime_error naming the first malformed one and where it was given.
void checkAnswers(const std::vector<UserAction> &actions);

// Queues every answer (dialog, form, answer, file) with the host's services,
// in order per kind, and has whatever opens unanswered reported on `out` and
// cancelled. Throws std::runtime_error for a malformed answer.
void queueAnswers(const std::vector<UserAction> &actions, std::ostream &out);

// Stops the services reporting to the stream queueAnswers was given, which
// may not outlive the session.
void forgetAnswers();

// One line for each queued answer that nothing asked for ("--answer yes:
// no question was asked for it"), found by what the services have left.
std::vector<std::string> unusedAnswers(const std::vector<UserAction> &actions);

// Runs the actions on the panel side in order: "alert" here, the rest
// (set, click, pick) through `act`. Each is echoed on `out` first.
void performActions(const std::vector<UserAction> &actions, std::ostream &out,
                    const std::function<void(const UserAction &)> &act);

}  // namespace host::cli

#endif
