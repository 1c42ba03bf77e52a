/*
 * Answers file-system questions with the Windows ANSI calls, taking paths as given. An empty path
 * answers false throughout. sameFolder opens both paths and compares the volume serial number and
 * the file index.
 */
#include <windows.h>

#include <shlobj.h>

#include "plexa/file_system.h"
#include "plexa/paths.h"

namespace plexa {

bool pathExists(const std::string &path) {
  return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isFolder(const std::string &path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Devices ("CON", "\\.\pipe\...") answer no attributes or the device
// bit; neither is a file to read.
bool isRegularFile(const std::string &path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

namespace {
// The volume and file index of an existing folder; false when it has none.
bool folderIdentity(const std::string &path, BY_HANDLE_FILE_INFORMATION &info) {
  // An access mask of 0 opens the handle only for querying attributes. Backup semantics is needed
  // to open a folder, and full sharing keeps other open handles from blocking the call.
  HANDLE handle =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool got = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  // The handle is closed in every case, and a path that is not a folder gives false.
  return got && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

bool sameFolder(const std::string &a, const std::string &b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  return !a.empty() && !b.empty() && folderIdentity(a, first) && folderIdentity(b, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

bool makeFolder(const std::string &path) {
  if (path.empty()) return false;
  // A folder that already exists counts as success; an existing file with the same name does not.
  return CreateDirectoryA(path.c_str(), nullptr) != 0 ||
         (GetLastError() == ERROR_ALREADY_EXISTS && isFolder(path));
}

bool removeFile(const std::string &path) {
  return !path.empty() && DeleteFileA(path.c_str()) != 0;
}

std::string sharedDocumentsFolder() {
  char folder[MAX_PATH] = {};
  // CSIDL_FLAG_CREATE makes the folder when it is missing. Any failure returns an empty string.
  if (SHGetFolderPathA(nullptr, CSIDL_COMMON_DOCUMENTS | CSIDL_FLAG_CREATE, nullptr,
                       SHGFP_TYPE_CURRENT, folder) != S_OK) {
    return {};
  }
  std::string path = folder;
  // Trailing separators are removed so that callers can append a separator and a name.
  StripTrailingSeparators(path);
  return path;
}

}  // namespace plexa
