// How long one name takes against a pattern with very many stars: the
// worst case of a star that could take any number of characters, a pattern
// that almost matches a long name of one repeated letter. Frame
// preparation matches every name of the scene against every pattern, so
// such a pattern must not cost more than a plain one by more than its
// length.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_program.h"
#include "selection/match_pattern.h"

namespace {

// "*a*a…*a*b": `stars` stars, each before an "a" but the last, before "b".
std::string manyStars(int stars) {
  std::string pattern;
  for (int i = 1; i < stars; ++i) pattern += "*a";
  return pattern + "*b";
}

void StarsAgainstLongName(benchmark::State &state) {
  const std::string pattern = manyStars(int(state.range(0)));
  const std::string name(std::size_t(state.range(1)), 'a');
  for (auto _ : state) benchmark::DoNotOptimize(tessaline::matchPattern(pattern, name));
}
BENCHMARK(StarsAgainstLongName)
    ->ArgNames({"stars", "name"})
    ->Args({200, 1022})
    ->Args({500, 4000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  bench::BenchProgram program(argc, argv, bench::sideBySide(3, "0.05"));
  if (!program.start(false)) return 1;
  bench::RatioReporter &reporter = program.reporter();
  // The answers first: a pattern that almost matches must not match.
  if (tessaline::matchPattern(manyStars(500), std::string(4000, 'a')) ||
      !tessaline::matchPattern(manyStars(500), std::string(3999, 'a') + "b")) {
    program.fail("the many-star pattern answers wrongly");
    return 1;
  }
  reporter.runBenchmarks();
  std::printf("\nTime per match (CPU, fastest of the repetitions):\n");
  for (const char *name :
       {"StarsAgainstLongName/stars:200/name:1022", "StarsAgainstLongName/stars:500/name:4000"}) {
    const double seconds = reporter.seconds(name);
    reporter.check(std::string("pattern: ") + (name + 21), seconds > 0 ? seconds * 1e3 : -1.0, 1.0,
                   "ms");
  }
  return 0;
}
