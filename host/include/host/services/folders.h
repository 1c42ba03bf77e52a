// "Directory Info": the host's folders by kind, set per run.
#ifndef HOST_SERVICES_FOLDERS_H
#define HOST_SERVICES_FOLDERS_H

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <lwsdk/files.h>

namespace host {

// Folder kinds and their paths. By default (and after reset()) "Content",
// "Settings" and "Install" are all the folder the program was started in, as
// an absolute path without a trailing separator; other kinds are unknown.
class Folders {
 public:
  Folders() { reset(); }

  // The static "Directory Info" function; it answers from the process-wide
  // host's folders (SceneServices::instance().folders()).
  static LWDirInfoFunc *function();

  // Gives `kind` a folder, replacing the one it had. The path is handed out
  // as given: a test chooses whether it ends with a separator.
  void set(const std::string &kind, std::string path);
  // The host then has no folder of that kind: the function answers null.
  void remove(std::string_view kind);
  std::optional<std::string> get(std::string_view kind) const;

  // What the function returns: the folder's text, stable until that kind is
  // set again, removed or reset; null for an unknown kind.
  const char *lookup(const char *kind) const;

  void reset();

  // Where a user's own settings live when no folder is given: on Windows
  // %APPDATA%\tessaline-host, elsewhere $XDG_CONFIG_HOME/tessaline-host or
  // $HOME/.config/tessaline-host. Empty when the environment names none.
  // Not created here: whoever writes into it makes it.
  static std::string userSettingsFolder();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> folders_;
};

}  // namespace host

#endif
