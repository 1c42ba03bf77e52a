// A console reporter that also keeps each benchmark's real time per
// iteration, so that a program's main can print the comparisons a reader
// wants (how much one case costs against another) after the usual table.
#ifndef BENCH_RATIO_REPORT_H
#define BENCH_RATIO_REPORT_H

#include <cstdio>
#include <map>
#include <set>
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
      : benchmark::ConsoleReporter(wantsColour(argc, argv) ? OO_ColorTabular : OO_Tabular) {}

  // Runs the benchmarks the command line selects, reporting to this.
  void runBenchmarks() { benchmark::RunSpecifiedBenchmarks(this); }

  void ReportRuns(const std::vector<Run> &runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (run.error_occurred) continue;
      const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
      if (run.run_type == Run::RT_Aggregate && !mean) continue;
      const std::string name = run.run_name.str();
      // With repetitions the mean stands for the name; otherwise the last
      // run does.
      if (!mean && means_.count(name)) continue;
      if (mean) means_.insert(name);
      seconds_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }

  // Real seconds per iteration of the benchmark of that full name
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

 private:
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

  std::map<std::string, double> seconds_;
  std::set<std::string> means_;  // names whose mean was recorded
};

}  // namespace bench

#endif
