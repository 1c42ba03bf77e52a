/*
 * Runs command lines against handlers held by one process-wide interpreter. Each line is trimmed,
 * split into a name and its arguments, and logged in records_ before its handler runs, and finish
 * then stores the outcome in that entry. Stubs shadow defined handlers of the same name, and clear
 * drops stubs and the log but keeps definitions. mutex_ guards the maps and the log but is not
 * held while a handler runs, so a handler may call define, run or clear. function() and
 * layoutGeneric() hand out C-callable entry points that reach run.
 */
#include "host/commands.h"

#include <exception>

namespace host {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// For example, "  add x \n" becomes "add x", and an all-blank line becomes empty.
std::string_view trim(std::string_view text) {
  auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Splits a trimmed line into the command name and its arguments.
std::pair<std::string_view, std::string_view> split(std::string_view line) {
  // For example, "render  out.png" splits into "render" and "out.png". A line without blanks is
  // all name.
  auto end = line.find_first_of(kBlanks);
  if (end == std::string_view::npos) return {line, {}};
  return {line.substr(0, end), trim(line.substr(end))};
}

// A plain function pointer carries no data, so this entry point goes through the singleton.
int runCommand(const char *line) {
  return CommandInterpreter::instance().run(line);
}

// data is the interpreter that layoutGeneric paired with this function.
int evaluateLine(void *data, const char *line) {
  return static_cast<CommandInterpreter *>(data)->run(line);
}

}  // namespace

CommandInterpreter &CommandInterpreter::instance() {
  static CommandInterpreter interpreter;
  return interpreter;
}

LWCommandFunc *CommandInterpreter::function() {
  return &runCommand;
}

LWLayoutGeneric CommandInterpreter::layoutGeneric() {
  return {&evaluateLine, this};
}

void CommandInterpreter::define(const std::string &name, CommandHandler handler) {
  std::lock_guard lock(mutex_);
  // Defining a name again replaces its handler.
  defined_[name] = std::move(handler);
}

void CommandInterpreter::stub(const std::string &name, CommandHandler handler) {
  std::lock_guard lock(mutex_);
  stubs_[name] = std::move(handler);
}

bool CommandInterpreter::knows(std::string_view name) const {
  return handlerFor(name).has_value();
}

std::optional<CommandHandler> CommandInterpreter::handlerFor(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // A stub takes precedence over a defined handler of the same name.
  if (auto stub = stubs_.find(name); stub != stubs_.end()) return stub->second;
  if (auto defined = defined_.find(name); defined != defined_.end()) return defined->second;
  return std::nullopt;
}

int CommandInterpreter::run(const char *line) {
  CommandRecord record;
  if (line) record.line = line;
  auto [name, args] = split(trim(line ? line : ""));
  record.name = std::string(name);
  record.args = std::string(args);
  // The record's index is taken under the lock so that finish can update the same entry later.
  std::size_t index;
  {
    std::lock_guard lock(mutex_);
    index = records_.size();
    records_.push_back(std::move(record));
  }

  // An empty line is logged and answered with kCommandUnknown.
  std::optional<CommandHandler> handler = name.empty() ? std::nullopt : handlerFor(name);
  if (!handler) {
    finish(index, CommandOutcome::Unknown, kCommandUnknown);
    return kCommandUnknown;
  }
  // No failure of the host's own code may unwind into the module.
  try {
    // The handler is a copy, so a define or stub made during the call does not affect the call in
    // progress.
    int result = (*handler)(args);
    finish(index, CommandOutcome::Ran, result);
    return result;
  } catch (const std::exception &failure) {
    finish(index, CommandOutcome::Failed, kCommandFailed, failure.what());
  } catch (...) {
    finish(index, CommandOutcome::Failed, kCommandFailed, "unknown exception");
  }
  return kCommandFailed;
}

void CommandInterpreter::finish(std::size_t index, CommandOutcome outcome, int result,
                                std::string error) {
  std::lock_guard lock(mutex_);
  // A clear() from inside a handler may have emptied the log meanwhile.
  if (index >= records_.size()) return;
  records_[index].outcome = outcome;
  records_[index].result = result;
  records_[index].error = std::move(error);
}

std::vector<CommandRecord> CommandInterpreter::records() const {
  std::lock_guard lock(mutex_);
  // Returns a copy taken under the lock.
  return records_;
}

std::vector<std::string> CommandInterpreter::lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  // A null line was logged without text and lists as "".
  for (const CommandRecord &record : records_) lines.push_back(record.line.value_or(""));
  return lines;
}

void CommandInterpreter::clear() {
  std::lock_guard lock(mutex_);
  stubs_.clear();
  records_.clear();
}

}  // namespace host
