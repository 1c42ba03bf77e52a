// A folder of its own for each test of files the host writes, with the
// things an output path can lead to made inside it: links, FIFOs, devices.
#ifndef TESTS_HOST_OUTPUT_FIXTURE_H
#define TESTS_HOST_OUTPUT_FIXTURE_H

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace host::test_output {

inline int processId() {
#ifdef _WIN32
  return _getpid();
#else
  return getpid();
#endif
}

class OutputFolder {
 public:
  OutputFolder() {
    static std::atomic<int> counter{0};
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? info->name() : "test";
    for (char &c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() /
            ("tessaline-output-" + name + "-" + std::to_string(processId()) + "-" +
             std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~OutputFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  OutputFolder(const OutputFolder &) = delete;
  OutputFolder &operator=(const OutputFolder &) = delete;

  std::string file(const std::string &name) const { return (path_ / name).string(); }
  std::string write(const std::string &name, const std::string &content) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(file(name), std::ios::binary) << content;
    return file(name);
  }
  const std::filesystem::path &path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#ifndef _WIN32
// A character device made inside the test's folder, as the system's own
// /dev/full (1, 7) or /dev/null (1, 3) is; the test never names those.
inline std::string makeDevice(const OutputFolder &folder, const std::string &name, unsigned minor) {
  const std::string path = folder.file(name);
  if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) return {};
  return path;
}
constexpr unsigned kFullDevice = 7, kNullDevice = 3;

inline mode_t modeOf(const std::string &path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return info.st_mode;
}

// Reads what a writer sends through a FIFO, up to `most` bytes or the end,
// and gives up after `seconds` without data, so a writer that never comes
// cannot hold the test.
inline std::string readFifo(const std::string &path, std::size_t most, int seconds = 20) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return "<cannot open>";
  std::string read;
  bool writerSeen = false;
  char buffer[4096];
  while (read.size() < most) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, seconds * 1000) <= 0) break;
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, most - read.size()));
    if (got > 0) {
      writerSeen = true;
      read.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 && writerSeen) {
      break;  // the writer closed
    } else if (got == 0) {
      usleep(10000);  // no writer yet: a FIFO without one reads as its end
    }
  }
  close(fd);
  return read;
}

// A run of tessaline-host (beside the test program), its output and errors
// caught in files of the folder.
struct ProgramRun {
  int exit = -1;  // 128 + the signal that ended it
  std::string out, err;
};

// Starts the program as run `number` of the folder; its standard output
// goes to `standardOutput` when given (a device of the folder).
inline pid_t startProgram(const OutputFolder &folder, const std::vector<std::string> &args,
                          int number, const std::string &standardOutput = {}) {
  const std::string program = std::filesystem::absolute("tessaline-host").string();
  const std::string out = standardOutput.empty()
                              ? folder.file("run" + std::to_string(number) + ".out")
                              : standardOutput;
  const std::string err = folder.file("run" + std::to_string(number) + ".err");
  const pid_t child = fork();
  if (child != 0) return child;
  if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
  std::vector<char *> argv{const_cast<char *>(program.c_str())};
  for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Waits at most two minutes; a program that hangs is ended and fails.
inline ProgramRun finishProgram(const OutputFolder &folder, pid_t child, int number) {
  ProgramRun run;
  int status = 0;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > giveUp) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      run.err = "(ended after two minutes)";
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  for (auto [caught, suffix] : {std::pair{&run.out, ".out"}, std::pair{&run.err, ".err"}}) {
    const std::string file = folder.file("run" + std::to_string(number) + suffix);
    *caught = readFile(file);
    // LeakSanitizer's list of the suppressions it used (Graphviz's caches)
    // is no line of the program's.
    const std::size_t report = caught->find("-----\nSuppressions used:");
    if (report != std::string::npos) caught->erase(caught->rfind('\n', report) + 1);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  return run;
}

inline ProgramRun runProgram(const OutputFolder &folder, const std::vector<std::string> &args,
                             const std::string &standardOutput = {}) {
  return finishProgram(folder, startProgram(folder, args, 0, standardOutput), 0);
}
#endif

}  // namespace host::test_output

#endif
