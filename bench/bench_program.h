// What every benchmark program's main does around its own benchmarks: keep
// the heap as tessaline-host keeps it, take its default flags, make the
// reporter before benchmark::Initialize takes the flags, refuse flags it does not know, load the
// module into the host, and at the end shut the library down and unload the module while the host's
// services still live.
#ifndef BENCH_BENCH_PROGRAM_H
#define BENCH_BENCH_PROGRAM_H

#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include <host/heap_policy.h>
#include <host/host.h>
#include <host/paths.h>

#include "ratio_report.h"

namespace bench {

class BenchProgram {
 public:
  // `defaults` come before the command line's flags, which so win.
  BenchProgram(int argc, char **argv, std::vector<std::string> defaults = {})
      : name_(programName(argc > 0 ? argv[0] : "bench")),
        args_(argc, argv, std::move(defaults)),
        reporter_(args_.argc(), args_.argv()) {
    host::useSceneHeapPolicy();
    benchmark::Initialize(&args_.argc(), args_.argv());
    understood_ = !benchmark::ReportUnrecognizedArguments(args_.argc(), args_.argv());
  }
  // The scene's instances reach into host services that static destruction
  // may already have taken down at exit: they end here, while all lives.
  ~BenchProgram() {
    benchmark::Shutdown();
    host::Host::instance().unloadModules();
  }
  BenchProgram(const BenchProgram &) = delete;
  BenchProgram &operator=(const BenchProgram &) = delete;

  // False when a flag was not understood (the library said which) or the
  // module did not load (said here).
  bool start(bool loadModule = true) {
    if (!understood_) return false;
    if (!loadModule) return true;
    try {
      host::Host::instance().loadModule(host::defaultModulePath().string());
      return true;
    } catch (const std::exception &error) {
      fail(error.what());
      return false;
    }
  }

  RatioReporter &reporter() { return reporter_; }
  // Prints "bench_x: why" to stderr.
  void fail(const std::string &why) const {
    std::fprintf(stderr, "%s: %s\n", name_.c_str(), why.c_str());
  }

 private:
  static std::string programName(const char *path) {
    const std::string text = path;
    const auto slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
  }

  std::string name_;
  DefaultArguments args_;
  RatioReporter reporter_;
  bool understood_ = false;
};

}  // namespace bench

#endif
