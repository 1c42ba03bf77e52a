/*
 * Builds the path of a loadable module that sits beside the running program, with the suffix the
 * platform uses for such modules.
 */
#include "host/paths.h"

#include "platform.h"

namespace host {

const char *moduleSuffix() {
#ifdef _WIN32
  return ".p";
#else
  return ".so";
#endif
}

std::filesystem::path executableDirectory() {
  std::string program = platform::executablePath();
  // If the program's path is unknown, the result is the bare file name, such as "tessaline.so",
  // relative to the working folder.
  return program.empty() ? std::filesystem::path() : std::filesystem::path(program).parent_path();
}

std::filesystem::path moduleNextToExecutable(const std::string &name) {
  return executableDirectory() / (name + moduleSuffix());
}

std::filesystem::path defaultModulePath() {
  return moduleNextToExecutable("tessaline");
}

}  // namespace host
