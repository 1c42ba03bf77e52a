// "LW Command Interface": the interpreter behind the command lines a module
// issues, with a log of every line it received.
#ifndef HOST_COMMANDS_H
#define HOST_COMMANDS_H

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lwsdk/handler.h>
#include <lwsdk/host.h>

namespace host {

// Runs one command. `args` is the rest of the line after the command name,
// without the blanks around it (empty when there is none). Returns 0 when the
// command ran, any other number as the command's error result. A handler may
// throw; the interpreter turns that into kCommandFailed.
using CommandHandler = std::function<int(std::string_view args)>;

// Results of CommandInterpreter::run() besides the handler's own.
inline constexpr int kCommandUnknown = -1;  // no command of that name (or an empty line)
inline constexpr int kCommandFailed = -2;   // the handler threw

enum class CommandOutcome {
  Pending,  // still running (seen from a command the handler itself issued)
  Ran,      // the handler returned; its result may still be an error
  Unknown,  // no such command, an empty line or a null line
  Failed    // the handler threw
};

// One line received, in the order received (a command issued from inside a
// handler comes after the line that issued it).
struct CommandRecord {
  std::optional<std::string> line;  // as received; absent when the module passed null
  std::string name;                 // the first word
  std::string args;
  CommandOutcome outcome = CommandOutcome::Pending;
  int result = 0;
  std::string error;  // what the handler threw
};

// Dispatches on the first word of a line, case-sensitively: a command whose
// spelling differs from the host's is a fault to see, not to forgive.
// Thread-safe; handlers run without the interpreter's lock held, so a handler
// may issue further commands.
class CommandInterpreter {
 public:
  // The process-wide interpreter, which the host's command function serves.
  static CommandInterpreter &instance();
  // The static "LW Command Interface" function: runs the line through the
  // process-wide interpreter (instance()).
  static LWCommandFunc *function();

  // The local record a "LayoutGeneric" server is activated with: its
  // `evaluate` runs a line through this interpreter and returns the result.
  LWLayoutGeneric layoutGeneric();

  // A host command. Host services define theirs once; definitions survive
  // clear(), like the host's global tables.
  void define(const std::string &name, CommandHandler handler);
  // A test's own command, or a replacement that shadows a host command, until
  // the next clear().
  void stub(const std::string &name, CommandHandler handler);
  bool knows(std::string_view name) const;

  // Logs the line, then runs it. Returns the handler's result, kCommandUnknown
  // for a null, empty or unknown line, kCommandFailed when the handler threw.
  int run(const char *line);

  std::vector<CommandRecord> records() const;
  // Just the lines received, null lines as "".
  std::vector<std::string> lines() const;

  // Empties the log and drops stubs.
  void clear();

 private:
  std::optional<CommandHandler> handlerFor(std::string_view name) const;
  void finish(std::size_t index, CommandOutcome outcome, int result, std::string error = {});

  mutable std::mutex mutex_;
  std::map<std::string, CommandHandler, std::less<>> defined_;
  std::map<std::string, CommandHandler, std::less<>> stubs_;
  std::vector<CommandRecord> records_;
};

}  // namespace host

#endif
