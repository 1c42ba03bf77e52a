#include "host/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace host {
namespace {

[[noreturn]] void cannotWrite(const std::string &path, const std::string &what,
                              const std::string &reason) {
  throw std::runtime_error(path + ": cannot write the " + what + ": " + reason);
}

// Opening a folder for writing fails on some systems with a reason that
// does not say so ("permission denied" under Windows).
void refuseFolder(const std::string &path, const std::string &what) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) cannotWrite(path, what, "it is a folder");
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    cannotWrite(path, what, "there is no folder " + folder.string());
  }
}

}  // namespace

void checkWritable(const std::string &path, const std::string &what) {
  refuseFolder(path, what);
  std::error_code error;
  const bool existed = std::filesystem::exists(path, error);
  // Appending creates the file if need be but keeps what is there.
  std::FILE *file = std::fopen(path.c_str(), "ab");
  if (!file) cannotWrite(path, what, std::strerror(errno));
  std::fclose(file);
  if (!existed) std::filesystem::remove(path, error);
}

void writeWhole(const std::string &path, const std::string &bytes, const std::string &what) {
  refuseFolder(path, what);
  const std::string partial = path + ".partial";
  std::FILE *file = std::fopen(partial.c_str(), "wb");
  if (!file) cannotWrite(path, what, std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  std::error_code error;
  if (!written || !closed) {
    const int reason = written ? errno : writeError;
    std::filesystem::remove(partial, error);
    cannotWrite(path, what, std::strerror(reason));
  }
  std::filesystem::rename(partial, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    cannotWrite(path, what, error.message());
  }
}

}  // namespace host
