// What the report page of the selective showcase costs at 640 x 480 against
// the renders it is made of: `tessaline-host report` (the explain pass, the
// render with the selection masks, the render with the master switched off,
// the graph and the page) against `tessaline-host render` run twice (a
// render with the override and one standing for the render without it).
// Both as the artist runs them, whole programs, so module loading counts on
// both sides. Goal: the report within 2x the two renders.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include <host/paths.h>

#include "bench_program.h"

namespace {

constexpr const char *kScene = TESSALINE_SOURCE_DIR "/examples/selective.scene";

std::string program() {
  return "\"" + (host::executableDirectory() / "tessaline-host").string() + "\"";
}

std::string outFolder() {
  const auto folder = std::filesystem::temp_directory_path() / "tessaline-bench-report";
  std::filesystem::create_directories(folder);
  return folder.string();
}

void run(const std::string &command) {
  if (std::system((command + " > /dev/null").c_str()) != 0) {
    throw std::runtime_error("failed: " + command);
  }
}

void Report(benchmark::State &state) {
  const std::string command = program() + " report \"" + kScene + "\" -o \"" + outFolder() +
                              "/report.html\" --size 640x480";
  for (auto _ : state) run(command);
}
BENCHMARK(Report)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void RenderTwice(benchmark::State &state) {
  const std::string command =
      program() + " render \"" + kScene + "\" -o \"" + outFolder() + "/render.png\" --size 640x480";
  for (auto _ : state) {
    run(command);
    run(command);
  }
}
BENCHMARK(RenderTwice)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
  bench::BenchProgram program(argc, argv);
  if (!program.start(false)) return 1;
  bench::RatioReporter &reporter = program.reporter();
  try {
    reporter.runBenchmarks();
    std::printf("\n");
    reporter.checkRatio("selective report against its two renders, 640x480",
                        "Report/iterations:3/real_time", "RenderTwice/iterations:3/real_time", 2.0);
  } catch (const std::exception &error) {
    program.fail(error.what());
    return 1;
  }
  return 0;
}
