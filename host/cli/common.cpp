/*
 * Shared helpers for the command-line verbs: pick the module file, set the Content, Settings and
 * Install folders in the scene services, and turn module error messages and failed writes to
 * standard output into a failing exit code. They also parse a --size value, print failures and
 * warnings to standard error, and instantiate the scene's shading records with the layout for the
 * host's identity. The verbs in this document call applyFolders, then load the module, then
 * prepareScene.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <host/host.h>
#include <host/paths.h>
#include <host/services/scene_services.h>
#include <host/shading/record_layout.h>
#include <host/shading/scene_instances.h>

#include "verbs.h"

namespace host::cli {

// Precedence is the verb's own argument, then the common module option, then the built-in default
// path.
std::filesystem::path modulePath(const CommonOptions &options, const std::string &given) {
  if (!given.empty()) return given;
  if (!options.module.empty()) return options.module;
  return defaultModulePath();
}

namespace {

namespace fs = std::filesystem;

// A folder the user named: it must be there (a folder, not a file) unless
// `mayFollow`, when only a file in its place is refused.
void checkGivenFolder(const char *option, const std::string &given, bool mayFollow) {
  if (given.empty()) return;
  std::error_code error;
  const fs::file_status status = fs::status(given, error);
  if (fs::is_directory(status)) return;
  if (fs::exists(status)) {
    throw std::runtime_error(std::string(option) + " " + given + ": is a file, not a folder");
  }
  // Only --settings passes mayFollow, so a missing settings folder gets a warning instead of an
  // error.
  if (!mayFollow) {
    throw std::runtime_error(std::string(option) + " " + given + ": there is no such folder");
  }
  std::cerr << "tessaline-host: warning: " << option << ' ' << given
            << ": there is no such folder yet; it is made when something is saved there\n";
}

}  // namespace

void applyFolders(const CommonOptions &options, const std::string &scene) {
  checkGivenFolder("--content", options.content, false);
  checkGivenFolder("--install", options.install, false);
  checkGivenFolder("--settings", options.settings, true);
  // If making the path absolute fails, the path as given is kept; either way it is lexically
  // normalized.
  const auto absolute = [](const fs::path &path) {
    std::error_code error;
    fs::path made = fs::absolute(path, error);
    return (error ? path : made).lexically_normal().string();
  };
  fs::path content = fs::current_path();
  // Content defaults to the scene file's folder, or to the current directory when no scene is
  // given.
  if (!scene.empty()) content = fs::absolute(scene).parent_path();
  std::string settings = Folders::userSettingsFolder();
  // When there is no user settings folder, settings fall back to the content folder.
  if (settings.empty()) settings = content.string();
  Folders &folders = SceneServices::instance().folders();
  folders.set("Content", absolute(options.content.empty() ? content : fs::path(options.content)));
  folders.set("Settings",
              absolute(options.settings.empty() ? fs::path(settings) : fs::path(options.settings)));
  folders.set("Install", absolute(options.install.empty() ? executableDirectory()
                                                          : fs::path(options.install)));
}

ModuleLifetime::~ModuleLifetime() {
  Host::instance().unloadModules();
}

// Only a successful exit is overridden, and only when the module logged errors: with three errors
// the message names the first and ends "(and 2 more)".
int withModuleErrors(int exitCode) {
  if (exitCode != kExitOk) return exitCode;
  const std::vector<MessageRecord> errors = Host::instance().messages().records(MessageKind::Error);
  if (errors.empty()) return exitCode;
  const MessageRecord &first = errors.front();
  std::string what = "the module reported an error: " + first.line1.value_or("(no text)");
  if (first.line2) what += " | " + *first.line2;
  if (errors.size() > 1) what += " (and " + std::to_string(errors.size() - 1) + " more)";
  reportFailure(what);
  return kExitFailure;
}

bool standardErrorIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

int withStandardOutput(int exitCode) {
  // errno is cleared first so that the message never shows a stale reason from an earlier call.
  errno = 0;
  std::cout.flush();
  // Both the C++ stream and the C stdio buffer are flushed; ferror also catches a write that
  // failed earlier.
  const bool failed = std::cout.fail() || std::fflush(stdout) != 0 || std::ferror(stdout);
  if (!failed) return exitCode;
  const int reason = errno;
  reportFailure(std::string("cannot write to standard output") +
                (reason ? std::string(": ") + std::strerror(reason) : std::string()));
  return kExitFailure;
}

std::pair<int, int> parseSize(const std::string &text) {
  std::istringstream in(text);
  int width = 0, height = 0;
  char by = 0;
  // "640x480" gives {640, 480}, and "640 x 480" also parses because >> skips spaces. "640x480px"
  // fails the eof check, "0x480" fails the size check, and "640x" fails the read.
  if (!(in >> width >> by >> height) || (by != 'x' && by != 'X') || !in.eof() || width < 1 ||
      height < 1) {
    throw std::invalid_argument("--size \"" + text + "\" is not WIDTHxHEIGHT, e.g. 640x480");
  }
  return {width, height};
}

void reportFailure(const std::string &what) {
  std::cerr << "tessaline-host: " << what << '\n';
}

void reportWarnings(const std::vector<std::string> &warnings) {
  for (const std::string &warning : warnings) std::cerr << warning << '\n';
}

// Problems are printed as warnings with keepGoing, and as errors otherwise. The result is true
// when there are no problems or keepGoing is set.
bool prepareScene(bool keepGoing) {
  scene::Scene &scene = SceneServices::instance().scene();
  for (const std::string &warning : shading::repeatedMasters(scene)) {
    std::cerr << "tessaline-host: warning: " << warning << '\n';
  }
  std::vector<std::string> skipped;
  const std::vector<std::string> problems = shading::SceneInstances::instance().instantiate(
      scene, shading::layoutFor(Host::instance().identity()), &skipped);
  for (const std::string &warning : skipped) {
    std::cerr << "tessaline-host: warning: " << warning << '\n';
  }
  for (const std::string &problem : problems) {
    std::cerr << "tessaline-host: " << (keepGoing ? "warning: " : "") << problem << '\n';
  }
  return problems.empty() || keepGoing;
}

}  // namespace host::cli
