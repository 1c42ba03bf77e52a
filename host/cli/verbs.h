// The verbs of tessaline-host. Each adds its subcommand to the program's
// command line; its callback runs the verb and leaves the exit code.
#ifndef HOST_CLI_VERBS_H
#define HOST_CLI_VERBS_H

#include <filesystem>
#include <string>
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
// folder. Absolute, so that nothing depends on where a run starts.
void applyFolders(const CommonOptions &options, const std::string &scene = {});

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

void addServersVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addPanelVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addConvertVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addRenderVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addExplainVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addTemplateVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addGenericVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addGraphVerb(CLI::App &app, const CommonOptions &options, int &exitCode);
void addReportVerb(CLI::App &app, const CommonOptions &options, int &exitCode);

}  // namespace host::cli

#endif
