// Where the host finds its files.
#ifndef HOST_PATHS_H
#define HOST_PATHS_H

#include <filesystem>
#include <string>

namespace host {

// ".p" on Windows (the application's plug-in suffix), ".so" elsewhere.
const char *moduleSuffix();

// The folder of the running program. Empty when the system cannot tell;
// callers then fall back on the current folder.
std::filesystem::path executableDirectory();

// `name` plus moduleSuffix(), next to the running program: where the build
// puts the module, the test modules and the programs.
std::filesystem::path moduleNextToExecutable(const std::string &name);

// The tessaline module next to the running program.
std::filesystem::path defaultModulePath();

}  // namespace host

#endif
