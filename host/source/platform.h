// The few operating-system calls the host core needs, so that the rest of it
// reads the same on Linux and Windows.
#ifndef HOST_SOURCE_PLATFORM_H
#define HOST_SOURCE_PLATFORM_H

#include <string>

namespace host::platform {

// Opens a shared library by absolute path. Returns null and sets `error` to the
// system's own explanation when the file cannot be loaded as a library.
void *openLibrary(const std::string &path, std::string &error);

// Null when the library exports no symbol of that name.
void *findSymbol(void *library, const char *name);

void closeLibrary(void *library);

// The running program's own file; empty when the system cannot tell.
std::string executablePath();

}  // namespace host::platform

#endif
