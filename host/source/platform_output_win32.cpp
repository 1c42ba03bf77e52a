/*
 * Gives the Windows form of the output-file operations. findOutputTarget sorts a path into absent,
 * folder, disk file or other. replaceFile writes a freshly made temporary file beside the target,
 * flushes and closes it, and then swaps it in with ReplaceFileA, or with MoveFileExA when there is
 * nothing to replace or the replace fails. writeInPlace overwrites an existing file or device
 * directly. The two probes make or open and then release. Handle owns each file handle, and its
 * close() lets the caller test the result while stopping the destructor from closing the handle
 * twice.
 */
#ifdef _WIN32

#include <windows.h>

#include <chrono>
#include <random>

#include "platform_output.h"

namespace host::platform {
namespace {

// Codes here are Windows error numbers, so they go with system_category.
[[noreturn]] void fail(DWORD code) {
  throw std::system_error(static_cast<int>(code), std::system_category());
}

std::error_code lastError() {
  return {static_cast<int>(GetLastError()), std::system_category()};
}

std::string::size_type lastSeparator(const std::string &path) {
  return path.find_last_of("/\\");
}

std::string folderOf(const std::string &path) {
  const auto separator = lastSeparator(path);
  // The folder keeps its trailing separator, so temporaryName can add the hidden name directly.
  return separator == std::string::npos ? "." : path.substr(0, separator + 1);
}

std::string nameOf(const std::string &path) {
  const auto separator = lastSeparator(path);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string temporaryName(const std::string &path) {
  // Each thread seeds its generator from random_device, the process id and the clock, so two
  // writers of the same file pick different names.
  thread_local std::mt19937_64 random(
      std::random_device{}() ^ static_cast<unsigned long long>(GetCurrentProcessId()) ^
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string unique(8, 'x');
  for (char &c : unique) c = kLetters[random() % (sizeof kLetters - 1)];
  const std::string folder = folderOf(path);
  // "C:\out\a.txt" becomes "C:\out\.a.txt.<8 letters>.partial". A name with no folder stays
  // relative, and the file name is cut to 200 bytes.
  return (folder == "." ? "" : folder) + "." + nameOf(path).substr(0, 200) + "." + unique +
         ".partial";
}

// CREATE_NEW makes the name new or fails.
HANDLE createTemporary(const std::string &path, std::string &made) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    made = temporaryName(path);
    HANDLE file = CreateFileA(made.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a name collision leads to a new try. Any other failure returns at once with its code
    // still in GetLastError.
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  // After 100 collisions, the file-exists code is left for callers that read GetLastError.
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

void writeAll(HANDLE file, const std::string &bytes) {
  const char *next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // WriteFile takes a DWORD count, so each write is capped at 2^30 bytes. A short write advances
    // by only what was written.
    const DWORD chunk = static_cast<DWORD>(left < (1u << 30) ? left : (1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, next, chunk, &written, nullptr)) fail(GetLastError());
    next += written;
    left -= written;
  }
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle &) = delete;
  Handle &operator=(const Handle &) = delete;
  HANDLE get() const { return handle_; }
  bool close() {
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

}  // namespace

// Links are followed by the system when the file is opened; what is reported
// is whether the path is a disk file (and how many names it has), a folder,
// or something else (NUL, CON, a pipe).
OutputTarget findOutputTarget(const std::string &path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    // A missing file, or a missing folder on the way, counts as absent, and the path is kept as it
    // was given.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
      return {OutputTarget::Kind::Absent, path, 1};
    }
    fail(code);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {OutputTarget::Kind::Folder, path, 1};
  // The file is opened with no access and full sharing only to ask its type, so other users of the
  // file are not blocked.
  Handle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, 0, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) fail(GetLastError());
  // Anything that is not a disk file, such as NUL, CON or a pipe, is reported as Other.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return {OutputTarget::Kind::Other, path, 1};
  BY_HANDLE_FILE_INFORMATION information;
  unsigned long names = 1;
  // If the query fails, the file is reported with one name.
  if (GetFileInformationByHandle(file.get(), &information)) names = information.nNumberOfLinks;
  return {OutputTarget::Kind::Regular, path, names};
}

// ReplaceFile keeps the replaced file's attributes and access rights.
std::error_code replaceFile(const OutputTarget &target, const std::string &bytes) {
  std::string temporary;
  Handle file(createTemporary(target.path, temporary));
  if (file.get() == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // A refused folder is reported, not thrown, and nothing was created. Every other error throws.
    if (code == ERROR_ACCESS_DENIED || code == ERROR_WRITE_PROTECT) return lastError();
    fail(code);
  }
  try {
    writeAll(file.get(), bytes);
    if (!FlushFileBuffers(file.get())) fail(GetLastError());
    // The temporary file was opened with no sharing, so it is closed before the rename acts on it.
    if (!file.close()) fail(GetLastError());
    // ReplaceFileA is tried only for an existing regular file. Otherwise, or if it fails,
    // MoveFileExA overwrites the target and writes through.
    const bool replaced = target.kind == OutputTarget::Kind::Regular &&
                          ReplaceFileA(target.path.c_str(), temporary.c_str(), nullptr,
                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    if (!replaced && !MoveFileExA(temporary.c_str(), target.path.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      fail(GetLastError());
    }
  } catch (...) {
    file.close();
    // On any failure, the temporary file is deleted so no .partial file stays behind.
    DeleteFileA(temporary.c_str());
    throw;
  }
  return {};
}

void writeInPlace(const std::string &path, const std::string &bytes) {
  // OPEN_EXISTING never creates a file, and readers may share it while it is written.
  Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) fail(GetLastError());
  const bool disk = GetFileType(file.get()) == FILE_TYPE_DISK;
  // Right after opening, the position is 0, so SetEndOfFile cuts a disk file to empty before the
  // new bytes go in.
  if (disk && !SetEndOfFile(file.get())) fail(GetLastError());
  writeAll(file.get(), bytes);
  if (disk && !FlushFileBuffers(file.get())) fail(GetLastError());
  if (!file.close()) fail(GetLastError());
}

std::error_code folderTakesNewFile(const std::string &path) {
  std::string probe;
  // A temporary file is created to prove the folder accepts new files, and then it is deleted.
  Handle file(createTemporary(path, probe));
  if (file.get() == INVALID_HANDLE_VALUE) return lastError();
  file.close();
  DeleteFileA(probe.c_str());
  return {};
}

std::error_code writableInPlace(const std::string &path) {
  // Opening for writing is the test itself. The Handle destructor closes the file again.
  Handle file(CreateFileA(path.c_str(), GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return lastError();
  return {};
}

}  // namespace host::platform

#endif
