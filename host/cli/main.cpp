// tessaline-host: runs the tessaline module without the application.
#include <iostream>
#include <new>

#include <host/heap_policy.h>
#include <host/host.h>
#include <host/output_file.h>

#include "verbs.h"

namespace {

// Verbs report their own failures; this is the last word for what escapes
// them, never a bare "std::bad_alloc" from the runtime.
template <typename Step>
int withLastWord(Step step) {
  try {
    return step();
  } catch (const std::bad_alloc &) {
    host::cli::reportFailure("out of memory");
  } catch (const std::exception &error) {
    host::cli::reportFailure(error.what());
  }
  return host::cli::kExitFailure;
}

// Runs the verb the command line names, or prints the versions; returns the
// exit code.
int parseAndRun(CLI::App &app, int argc, char **argv, const host::cli::CommonOptions &options,
                const int &exitCode) {
  bool versionRequested = false;
  const int code = withLastWord([&] {
    try {
      app.parse(argc, argv);
    } catch (const host::cli::VersionRequested &) {
      versionRequested = true;
      return host::cli::kExitOk;
    } catch (const CLI::ParseError &error) {
      return app.exit(error);
    }
    return host::cli::withModuleErrors(exitCode);
  });
  if (!versionRequested) return code;
  return withLastWord([&] { return host::cli::printVersion(options); });
}

}  // namespace

int main(int argc, char **argv) {
  host::useSceneHeapPolicy();
  CLI::App app{"tessaline-host: a headless host for the tessaline module"};
  app.require_subcommand(1);
  // "/path/to/module" is a file, not a Windows-style "/option"; set before the
  // verbs are added, which copy the setting.
  app.allow_windows_style_options(false);
  // Common options may follow the verb too: "servers --module X".
  app.fallthrough();

  host::cli::CommonOptions options;
  app.add_option("--module", options.module,
                 "Module file to load (default: the module next to this program)");
  app.add_option(
      "--content", options.content,
      "The host's Content folder (default: the scene's folder, else the working folder)");
  app.add_option(
      "--settings", options.settings,
      "The host's Settings folder (default: a per-user folder, see docs/host-folders.md)");
  app.add_option("--install", options.install,
                 "The host's Install folder (default: this program's folder)");
  host::cli::addVersionFlag(app);

  int exitCode = host::cli::kExitOk;
  host::cli::addServersVerb(app, options, exitCode);
  host::cli::addPanelVerb(app, options, exitCode);
  host::cli::addConvertVerb(app, options, exitCode);
  host::cli::addRenderVerb(app, options, exitCode);
  host::cli::addExplainVerb(app, options, exitCode);
  host::cli::addTemplateVerb(app, options, exitCode);
  host::cli::addGenericVerb(app, options, exitCode);
  host::cli::addGraphVerb(app, options, exitCode);
  host::cli::addReportVerb(app, options, exitCode);
  host::cli::addSessionVerb(app, options, exitCode);

  // Whatever a module reports while a verb runs reaches the user.
  host::Host::instance().messages().setEcho(&std::cerr);
  host::setOutputNotes(
      [](const std::string &note) { std::cerr << "tessaline-host: warning: " << note << '\n'; });
  host::cli::ModuleLifetime modules;
  return host::cli::withStandardOutput(parseAndRun(app, argc, argv, options, exitCode));
}
