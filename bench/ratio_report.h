// A console reporter that also keeps each benchmark's time per iteration,
// so that a program's main can print the comparisons a reader wants (how
// much one case costs against another) after the usual table, each against
// its goal where it has one.
//
// On a shared machine a benchmark's real time counts the time other
// programs held the processor, so single-threaded benchmarks are compared
// by CPU time; benchmarks that measure real time (UseRealTime, for threads)
// by real time. With repetitions the fastest stands for the benchmark:
// other work on the machine (a virtual machine's neighbours included) only
// ever adds time, so the fastest repetition is the one it disturbed least.
// The median moved by several percent between runs on such a machine; the
// fastest keeps a ratio's two sides comparable. The table still shows the
// usual aggregates, not every repetition.
//
// When TESSALINE_BENCH_SUMMARY names a file, every figure with a goal is
// appended to it as one tab-separated line (program, figure, value, goal,
// unit, "most" or "least": whether the goal is the most the figure may be
// or the least), from which scripts/run-bench prints the summary of all
// programs and writes out/bench.json.
#ifndef BENCH_RATIO_REPORT_H
#define BENCH_RATIO_REPORT_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours as the library's own console reporter would: as
  // --benchmark_color says (read from the arguments before
  // benchmark::Initialize takes them), else only on a terminal, so that
  // logs of `make bench` stay free of escape codes.
  RatioReporter(int argc, char **argv)
      : benchmark::ConsoleReporter(wantsColour(argc, argv) ? OO_ColorTabular : OO_Tabular),
        program_(programName(argc > 0 ? argv[0] : "bench")) {}

  // Runs the benchmarks the command line selects, reporting to this.
  void runBenchmarks() { benchmark::RunSpecifiedBenchmarks(this); }

  void ReportRuns(const std::vector<Run> &runs) override {
    std::vector<Run> shown;
    for (const Run &run : runs) {
      const bool repetition = run.run_type == Run::RT_Iteration && run.repetitions > 1;
      if (!repetition) shown.push_back(run);
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.run_name.str();
      const bool real = name.find("/real_time") != std::string::npos;
      const double time = (real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) /
                          benchmark::GetTimeUnitMultiplier(run.time_unit);
      const auto found = seconds_.find(name);
      if (found == seconds_.end() || time < found->second) seconds_[name] = time;
    }
    if (!shown.empty()) benchmark::ConsoleReporter::ReportRuns(shown);
  }

  // Seconds per iteration of the benchmark of that full name
  // ("Frames/threads:2/real_time"); 0 when it did not run.
  double seconds(const std::string &name) const {
    const auto found = seconds_.find(name);
    return found == seconds_.end() ? 0.0 : found->second;
  }

  // Prints "label: x.xx", the time of `name` over the time of `base`, or
  // "label: n/a" when either did not run (filtered out, or failed).
  void printRatio(const char *label, const std::string &name, const std::string &base) const {
    const double a = seconds(name), b = seconds(base);
    if (a > 0.0 && b > 0.0) {
      std::printf("%s: %.2f\n", label, a / b);
    } else {
      std::printf("%s: n/a\n", label);
    }
  }

  // As printRatio, with the goal the ratio must not exceed; the figure goes
  // to the summary.
  void checkRatio(const std::string &label, const std::string &name, const std::string &base,
                  double goal) {
    const double a = seconds(name), b = seconds(base);
    check(label, a > 0.0 && b > 0.0 ? a / b : -1.0, goal, "x");
  }

  // As checkRatio, for a figure that must reach its goal (a speed-up).
  void checkRatioAtLeast(const std::string &label, const std::string &name, const std::string &base,
                         double goal) {
    const double a = seconds(name), b = seconds(base);
    check(label, a > 0.0 && b > 0.0 ? a / b : -1.0, goal, "x", Goal::AtLeast);
  }

  enum class Goal { AtMost, AtLeast };

  // A figure of any unit (for example milliseconds) against the most it
  // may be, or the least (a negative goal: none, the figure is only shown);
  // a negative value stands for "did not run".
  void check(const std::string &label, double value, double goal, const char *unit,
             Goal kind = Goal::AtMost) {
    const bool ran = value >= 0.0, hasGoal = goal >= 0.0;
    const bool most = kind == Goal::AtMost;
    const char *u = unitText(unit);
    std::string line = label + ": " + (ran ? formatted(value) + u : std::string("n/a"));
    if (hasGoal) {
      line += std::string(" (goal ") + (most ? "<= " : ">= ") + formatted(goal) + u + ")";
      if (ran) line += (most ? value <= goal : value >= goal) ? " met" : " NOT MET";
    }
    std::printf("%s\n", line.c_str());
    const char *path = std::getenv("TESSALINE_BENCH_SUMMARY");
    if (!path || !*path) return;
    if (std::FILE *file = std::fopen(path, "a")) {
      std::fprintf(file, "%s\t%s\t%s\t%s\t%s\t%s\n", program_.c_str(), trimmed(label).c_str(),
                   ran ? formatted(value).c_str() : "n/a", hasGoal ? formatted(goal).c_str() : "-",
                   unit, most ? "most" : "least");
      std::fclose(file);
    }
  }

 private:
  static const char *unitText(const char *unit) { return std::strcmp(unit, "x") == 0 ? "" : unit; }

  static std::string formatted(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
  }

  static std::string trimmed(const std::string &label) {
    const auto first = label.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : label.substr(first);
  }

  static std::string programName(const char *path) {
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
  }

  static bool wantsColour(int argc, char **argv) {
    const std::string flag = "--benchmark_color=";
    for (int i = argc - 1; i > 0; --i) {
      const std::string arg = argv[i];
      if (arg.compare(0, flag.size(), flag) != 0) continue;
      const std::string value = arg.substr(flag.size());
      if (value == "auto") break;
      return value == "true" || value == "yes" || value == "1" || value == "always";
    }
    return isatty(fileno(stdout)) != 0;
  }

  std::string program_;
  std::map<std::string, double> seconds_;  // the fastest repetition of each
};

// The arguments with a program's own defaults in front: flags given on the
// command line come later and so win. Keep the result alive while
// benchmark::Initialize reads it.
class DefaultArguments {
 public:
  DefaultArguments(int argc, char **argv, std::vector<std::string> defaults)
      : strings_(std::move(defaults)) {
    pointers_.push_back(argv[0]);
    for (std::string &text : strings_) pointers_.push_back(text.data());
    for (int i = 1; i < argc; ++i) pointers_.push_back(argv[i]);
    count_ = int(pointers_.size());
    pointers_.push_back(nullptr);
  }
  int &argc() { return count_; }
  char **argv() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char *> pointers_;
  int count_ = 0;
};

// Each ratio's two sides measured in one run, repetitions of all of them
// shuffled together, so that a burst of load elsewhere falls on both sides.
inline std::vector<std::string> sideBySide(int repetitions, const char *minTime) {
  return {"--benchmark_repetitions=" + std::to_string(repetitions),
          "--benchmark_enable_random_interleaving=true",
          std::string("--benchmark_min_time=") + minTime};
}

}  // namespace bench

#endif
