// A module file loaded the way the application loads a plug-in: open the
// library, check its descriptor, call startup, read the server records, and at
// the end call shutdown and unload.
#ifndef HOST_MODULE_FILE_H
#define HOST_MODULE_FILE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lwsdk/module.h>

#include "host/global_lookup.h"

namespace host {

// A module file that cannot be used. The message names the file and the
// problem, e.g. "/x/tessaline.so: bad sync word 0x12345678 (expected
// 0x04121994)", so it can be shown to a user as it is.
class LoadError : public std::runtime_error {
 public:
  LoadError(std::string path, const std::string &problem);
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

// One tag of a server record as the host read it.
struct ServerTag {
  uint32_t number = 0;
  std::string text;
};

// One server record as the host read it, in the module's order.
struct ServerInfo {
  std::size_t index = 0;  // 0-based position in the module's array
  std::string className;
  std::string name;
  std::vector<ServerTag> tags;  // in the module's order, end entry excluded
  // The module's own record, for tests that look at its pointers.
  const ServerRecord *record = nullptr;

  // Text of the first tag 0 (the user-visible name); absent when the record
  // carries none.
  std::optional<std::string> userName() const;
};

// Owns one loaded module file. Not copyable or movable: the host's global
// registry and tests hold pointers to it.
//
// Construction does all the loading; a ModuleFile that exists is usable.
// Destruction calls the module's shutdown with the pointer startup returned
// and then unloads the library, so every global the module still holds is
// released (or reported as held) before the object goes.
class ModuleFile {
 public:
  // Loads `path` (relative paths are taken from the current folder, never
  // from a library search path). Throws LoadError when the file is missing,
  // is no library or a damaged one (its headers are checked against its size
  // before the system's loader maps it), is not a loadable library, exports no descriptor, has a
  // wrong sync word or version, or its startup publishes no well-formed server list.
  explicit ModuleFile(const std::string &path);
  // A module linked into this program rather than loaded from a file, used
  // exactly as a loaded one (`name` stands for its path in messages). It lets
  // a test watch the module's own allocations and threads on every platform:
  // a module library with its own static runtime hides them from the program.
  // Throws LoadError as the file form does, for the descriptor's problems.
  ModuleFile(ModuleDescriptor &descriptor, std::string name);
  ~ModuleFile();
  ModuleFile(const ModuleFile &) = delete;
  ModuleFile &operator=(const ModuleFile &) = delete;

  // The absolute path the library was loaded from.
  const std::string &path() const { return path_; }
  const ModuleDescriptor &descriptor() const { return *descriptor_; }
  // What startup returned; handed to every activation and to shutdown.
  void *serverData() const { return serverData_; }

  // All records in the module's order.
  const std::vector<ServerInfo> &servers() const { return servers_; }

  // The server of that class and name, or null when the module has none.
  // When a module lists one (class, name) twice, the first record is found.
  const ServerInfo *find(std::string_view className, std::string_view name) const;

  // Calls the server's activation function with (version, global, local,
  // serverData) and returns its result code (AFUNC_OK, AFUNC_BADVERSION, ...).
  // `local` is the class's local structure and may be null where the class
  // allows it. Throws std::out_of_range when the module has no such server.
  int activate(std::string_view className, std::string_view name, int version, void *local,
               GlobalFunc *global = &globalLookup) const;

 private:
  // Checks the descriptor, runs startup and reads the records; runs
  // shutdown again if the records are unusable.
  void start();
  void readServers();

  std::string path_;
  void *library_ = nullptr;  // null for a linked-in module
  ModuleDescriptor *descriptor_ = nullptr;
  void *serverData_ = nullptr;
  std::vector<ServerInfo> servers_;
  std::map<std::pair<std::string, std::string>, std::size_t> index_;
};

}  // namespace host

#endif
