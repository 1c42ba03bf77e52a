/*
 * Implements the host's few system calls twice, once for Windows and once for dlopen systems,
 * behind one interface.
 */
#include "platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <vector>

namespace host::platform {

#ifdef _WIN32

namespace {
// Gets the system's message for the last error. The buffer is allocated by FormatMessageA and
// freed with LocalFree.
std::string lastErrorText() {
  DWORD code = GetLastError();
  char *text = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char *>(&text), 0, nullptr);
  // A zero length means no message exists for the code, so the number is shown instead, as in
  // "error 126".
  std::string message = length ? std::string(text, length) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  // The trailing line breaks are removed so the text fits inside a single line of output.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  return message;
}
}  // namespace

void *openLibrary(const std::string &path, std::string &error) {
  // No "missing DLL" dialog box: a headless host must never wait for a click.
  UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE library = LoadLibraryA(path.c_str());
  if (!library) {
    error = lastErrorText();
    // Texts such as "Bad EXE format for %1." expect the file name inserted.
    if (auto insert = error.find("%1"); insert != std::string::npos) {
      error.replace(insert, 2, "the file");
    }
  }
  // The earlier error mode comes back, so the change covers only this one load.
  SetErrorMode(previous);
  return reinterpret_cast<void *>(library);
}

void *findSymbol(void *library, const char *name) {
  return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void *library) {
  FreeLibrary(static_cast<HMODULE>(library));
}

std::string executablePath() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // Zero means failure, which the header promises to report as an empty string.
    if (length == 0) return {};
    if (length < buffer.size()) return std::string(buffer.data(), length);
    // A result that fills the whole buffer may be cut short, so the buffer doubles and the call
    // repeats: 260, then 520, and so on.
    buffer.resize(buffer.size() * 2);
  }
}

#else

void *openLibrary(const std::string &path, std::string &error) {
  // RTLD_NOW: an unresolved symbol is a load error now, not a crash mid-render.
  void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char *text = dlerror();
    // dlerror can return null, so there is a fallback text.
    error = text ? text : "unknown error";
  }
  return library;
}

void *findSymbol(void *library, const char *name) {
  return dlsym(library, name);
}

void closeLibrary(void *library) {
  dlclose(library);
}

std::string executablePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    // readlink adds no terminator and returns the byte count. A count equal to the buffer size may
    // be truncated, so the buffer doubles and the read repeats.
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

#endif

}  // namespace host::platform
