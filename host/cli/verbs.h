// The verbs of tessaline-host. Each adds its subcommand to the program's
// command line; its callback runs the verb and leaves the exit code.
#ifndef HOST_CLI_VERBS_H
#define HOST_CLI_VERBS_H

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

namespace host::cli {

// Options every verb shares.
struct CommonOptions {
  std::string module;  // --module; empty: the module next to the program
  // The host's folders (--content, --settings, --install); empty: the
  // defaults of applyFolders.
  std::string content, settings, install;
};

// Exit codes shared by the verbs (CLI11 uses its own for usage errors).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;

// The module a verb loads: `given` when not empty, else --module, else the
// module next to the program.
std::filesystem::path modulePath(const CommonOptions &options, const std::string &given = {});

// Gives the host its "Content", "Settings" and "Install" folders: the ones
// given, else the scene's folder (the working folder without a scene), the
// user's settings folder (Folders::userSettingsFolder) and the program's
// folder. Absolute, so that nothing depends on where a run starts. A given
// Content or Install folder must exist (std::runtime_error otherwise); a
// given Settings folder that does not exist yet is taken with a warning, as
// the module makes it when it first saves there.
void applyFolders(const CommonOptions &options, const std::string &scene = {});

// Held by main while a verb runs: however the verb ends (done, failed, or
// by an exception), the scene's instances and module nodes end before their
// modules are unloaded, while every host service they call back into still
// lives; static destruction at exit would take some of those down first.
class ModuleLifetime {
 public:
  ModuleLifetime() = default;
  ~ModuleLifetime();
  ModuleLifetime(const ModuleLifetime &) = delete;
  ModuleLifetime &operator=(const ModuleLifetime &) = delete;
};

// The exit code of a verb that ended with `exitCode`: kExitFailure, with one
// line naming the first, when it ended well but a module reported an error
// ("Info Messages 2") while it ran.
int withModuleErrors(int exitCode);

// The exit code of a verb that ended with `exitCode`, once standard output
// is flushed: kExitFailure, with one line, when any of it could not be
// written (a full disk, a closed pipe), since the verb's result is lost.
int withStandardOutput(int exitCode);

// True when standard error is a terminal (not a file, a pipe or a log).
bool standardErrorIsTerminal();

// "WIDTHxHEIGHT" (--size) as two positive numbers; std::invalid_argument
// otherwise.
std::pair<int, int> parseSize(const std::string &text);

// Prints "tessaline-host: <what>" on stderr.
void reportFailure(const std::string &what);
// Prints each warning, already "FILE[:LINE]: what", on a line of stderr.
void reportWarnings(const std::vector<std::string> &warnings);

// Makes the instances of the loaded scene's servers (their saved data
// handed to the module) and reports every mistake of the scene on stderr,
// one line each, "tessaline-host: FILE:LINE: what (expected)". Returns
// false when there was one: the verb then stops, unless `keepGoing`, which
// reports them as warnings instead. Repeated masters are always warnings.
bool prepareScene(bool keepGoing);

// --version. Its flag throws VersionRequested while the command line is
// read; main then calls printVersion, which prints "tessaline-host VERSION"
// and "module: PATH (ITS VERSION)" and returns the exit code.
struct VersionRequested {};
void addVersionFlag(CLI::App &app);
int printVersion(const CommonOptions &options);
// "PATH (VERSION)" for a module file: its absolute path and the version it
// carries, or "no version". Throws LoadError when it is no module file.
std::string describeModule(const std::filesystem::path &path);

void addServersVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addPanelVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addConvertVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addRenderVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addExplainVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addTemplateVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addGenericVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addGraphVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addReportVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addSessionVerb(CLI::App &app, const CommonOptions &options, int &exitCode);

}  // namespace host::cli

#endif
