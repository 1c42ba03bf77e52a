#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <random>

#include "platform_output.h"

namespace host::platform {
namespace {

// Linux gives up on a chain of links at 40 as well.
constexpr int kMostLinkHops = 40;
// A temporary name adds a few characters to the file's; a long name is cut
// so that the temporary one still fits the folder's limit of 255 bytes.
constexpr std::size_t kMostNameBytesKept = 200;

[[noreturn]] void fail(int code) {
  throw std::system_error(code, std::generic_category());
}

std::error_code lastError() {
  return {errno, std::generic_category()};
}

std::string folderOf(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".NAME.XXXXXXXX.partial" beside the file: hidden from a plain listing, and
// told apart from what another writer of the same file makes at once.
std::string temporaryName(const std::string &path) {
  thread_local std::mt19937_64 random(
      std::random_device{}() ^ static_cast<unsigned long long>(getpid()) ^
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string unique(8, 'x');
  for (char &c : unique) c = kLetters[random() % (sizeof kLetters - 1)];
  const std::string folder = folderOf(path);
  return (folder == "/" ? "" : folder) + "/." + nameOf(path).substr(0, kMostNameBytesKept) + "." +
         unique + ".partial";
}

// O_EXCL makes the name new or fails, and fails on a link of that name too.
int createTemporary(const std::string &path, mode_t mode, std::string &made) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    made = temporaryName(path);
    const int fd = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool isFolderRefusal(int code) {
  return code == EACCES || code == EPERM || code == EROFS;
}

void writeAll(int fd, const std::string &bytes) {
  const char *next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = write(fd, next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
}

// The new file takes the place of the old one whole: its owner (where this
// process may give it) and its mode, so a private file stays private.
void takeOwnerAndMode(int fd, const struct stat &old) {
  if (old.st_uid != geteuid() || old.st_gid != getegid()) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) fail(errno);
  }
  if (fchmod(fd, old.st_mode & 07777) != 0) fail(errno);
}

// The rename is on the disk only once the folder is.
void syncFolder(const std::string &path) {
  const int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// A FIFO whose reader has gone raises SIGPIPE on the next write; held back
// while this thread writes, the write fails with EPIPE instead and the
// signal raised meanwhile is taken off again.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~PipeSignalHeld() {
    sigset_t pending;
    sigpending(&pending);
    if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
      // It is pending, so the wait takes it at once.
      int taken = 0;
      sigwait(&pipe_, &taken);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld &) = delete;
  PipeSignalHeld &operator=(const PipeSignalHeld &) = delete;

 private:
  sigset_t pipe_, previous_;
  bool wasPending_ = false;
};

}  // namespace

OutputTarget findOutputTarget(const std::string &path) {
  std::string current = path;
  for (int hop = 0; hop < kMostLinkHops; ++hop) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0) {
      if (errno == ENOENT) return {OutputTarget::Kind::Absent, current, 1};
      fail(errno);
    }
    if (S_ISREG(info.st_mode)) {
      return {OutputTarget::Kind::Regular, current, static_cast<unsigned long>(info.st_nlink)};
    }
    if (S_ISDIR(info.st_mode)) return {OutputTarget::Kind::Folder, current, 1};
    if (!S_ISLNK(info.st_mode)) return {OutputTarget::Kind::Other, current, 1};
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
    const ssize_t length = readlink(current.c_str(), link.data(), link.size());
    if (length < 0) fail(errno);
    link.resize(static_cast<std::size_t>(length));
    current = link.front() == '/' ? link : folderOf(current) + "/" + link;
  }
  fail(ELOOP);
}

std::error_code replaceFile(const OutputTarget &target, const std::string &bytes) {
  struct stat old;
  const bool replacing =
      target.kind == OutputTarget::Kind::Regular && stat(target.path.c_str(), &old) == 0;
  std::string temporary;
  // A new file gets the mode the process gives new files (0666 less the
  // umask); a replacing one starts private and takes the old mode below.
  const int fd = createTemporary(target.path, replacing ? 0600 : 0666, temporary);
  if (fd < 0) {
    if (isFolderRefusal(errno)) return lastError();
    fail(errno);
  }
  try {
    if (replacing) takeOwnerAndMode(fd, old);
    writeAll(fd, bytes);
    if (fsync(fd) != 0) fail(errno);
  } catch (...) {
    close(fd);
    unlink(temporary.c_str());
    throw;
  }
  if (close(fd) != 0 || rename(temporary.c_str(), target.path.c_str()) != 0) {
    const int code = errno;
    unlink(temporary.c_str());
    fail(code);
  }
  syncFolder(target.path);
  return {};
}

void writeInPlace(const std::string &path, const std::string &bytes) {
  PipeSignalHeld held;
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) fail(errno);
  try {
    struct stat info;
    if (fstat(fd, &info) != 0) fail(errno);
    const bool regular = S_ISREG(info.st_mode);
    if (regular && ftruncate(fd, 0) != 0) fail(errno);
    writeAll(fd, bytes);
    if (regular && fsync(fd) != 0) fail(errno);
  } catch (...) {
    close(fd);
    throw;
  }
  if (close(fd) != 0) fail(errno);
}

std::error_code folderTakesNewFile(const std::string &path) {
  std::string probe;
  const int fd = createTemporary(path, 0600, probe);
  if (fd < 0) return lastError();
  close(fd);
  unlink(probe.c_str());
  return {};
}

std::error_code writableInPlace(const std::string &path) {
  if (access(path.c_str(), W_OK) != 0) return lastError();
  return {};
}

}  // namespace host::platform

#endif
