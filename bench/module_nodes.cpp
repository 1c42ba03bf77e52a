// What each of the module's nodes costs per shading sample, through the
// real module file: a small scene whose one surface carries the shader, its
// global graph holding the node under test where a native constant would
// otherwise be, and samples found by rays as a render finds them (with
// their object, polygon and the points around them, which the filters
// read). Each node's time is compared with the same graph holding the
// native constant in its place; Light Groups are compared with the
// unrestricted light queries of a Diffuse Shading node. One thread, host
// version 11.0.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <host/module_file.h>
#include <host/paths.h>

#include "bench_program.h"
#include "node_cases.h"

namespace {

using namespace host;

using bench::Case;
using bench::NodeWorld;

void shadeSamples(benchmark::State &state, const std::string &graph) {
  try {
    NodeWorld world(graph);
    // A thread's first samples set up what it keeps: out of the timing.
    for (std::size_t i = 0; i < world.samples(); ++i) benchmark::DoNotOptimize(world.shade(i));
    std::size_t i = 0;
    for (auto _ : state) {
      benchmark::DoNotOptimize(world.shade(i));
      if (++i == world.samples()) i = 0;
    }
  } catch (const std::exception &error) {
    state.SkipWithError(error.what());
  }
}

// The module's node servers that no case puts in a graph: a new node is
// measured with its defaults (defaultCase) until it has cases of its own.
std::vector<std::string> nodesWithoutCase(const std::vector<Case> &all) {
  std::vector<std::string> missing;
  const ModuleFile module(defaultModulePath().string());
  for (const ServerInfo &server : module.servers()) {
    if (server.className != LWNODE_HCLASS) continue;
    bool found = false;
    for (const Case &c : all)
      found = found || c.graph.find("Server \"" + server.name + "\"") != std::string::npos;
    if (!found) missing.push_back(server.name);
  }
  return missing;
}

}  // namespace

int main(int argc, char **argv) {
  bench::BenchProgram program(argc, argv, bench::sideBySide(15, "0.05"));
  if (!program.start()) return 1;
  bench::RatioReporter &reporter = program.reporter();
  std::vector<Case> all = bench::nodeCases();
  for (const std::string &name : nodesWithoutCase(all)) {
    try {
      all.push_back(bench::defaultCase(name));
      std::fprintf(stderr,
                   "bench_module_nodes: the module's node %s has no case here: measured with "
                   "its defaults\n",
                   name.c_str());
    } catch (const std::exception &error) {
      std::fprintf(stderr,
                   "bench_module_nodes: the module's node %s has no case here, and cannot be "
                   "measured with its defaults: %s\n",
                   name.c_str(), error.what());
      return 1;
    }
  }
  for (const Case &c : all) {
    benchmark::RegisterBenchmark(c.name.c_str(), shadeSamples, c.graph);
  }
  reporter.runBenchmarks();
  std::printf(
      "\nTime per sample (CPU, fastest of the repetitions) against the same graph with\n"
      "a native constant in the node's place (light groups: against the same lights\n"
      "unrestricted):\n");
  for (const Case &c : all) {
    if (c.base.empty()) continue;
    reporter.checkRatio("node: " + c.name + " vs " + c.base, c.name, c.base, c.goal);
  }
  return 0;
}
