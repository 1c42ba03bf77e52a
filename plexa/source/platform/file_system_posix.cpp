#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "plexa/file_system.h"
#include "plexa/paths.h"

namespace plexa {

bool pathExists(const std::string &path) {
  struct stat info;
  return !path.empty() && stat(nativePath(path).c_str(), &info) == 0;
}

bool isFolder(const std::string &path) {
  struct stat info;
  return !path.empty() && stat(nativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string &path) {
  struct stat info;
  return !path.empty() && stat(nativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool sameFolder(const std::string &a, const std::string &b) {
  struct stat first, second;
  return !a.empty() && !b.empty() && stat(nativePath(a).c_str(), &first) == 0 &&
         stat(nativePath(b).c_str(), &second) == 0 && S_ISDIR(first.st_mode) &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool makeFolder(const std::string &path) {
  if (path.empty()) return false;
  return mkdir(nativePath(path).c_str(), 0777) == 0 || (errno == EEXIST && isFolder(path));
}

bool removeFile(const std::string &path) {
  return !path.empty() && unlink(nativePath(path).c_str()) == 0;
}

// Linux has no folder shared by all users' documents; the user's own
// documents folder is the nearest that a user can write to. It is not made
// when missing: a plug-in has no business creating folders in a home.
std::string sharedDocumentsFolder() {
  const char *home = std::getenv("HOME");
  if (!home || !*home) return {};
  std::string folder = home;
  StripTrailingSeparators(folder);
  folder += "/Documents";
  return isFolder(folder) ? folder : std::string();
}

}  // namespace plexa
