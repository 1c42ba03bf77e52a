// Reads back what callgrind counted in a run of `count_work work`, prints
// every case's instructions and simulated last-level cache misses per unit
// and every goal's figure, and writes the same as JSON. With a baseline
// (bench/counts.json, the figures of the same workload as committed), a
// count that grew by more than 2 % over it fails too.
#ifndef BENCH_COUNT_COUNT_REPORT_H
#define BENCH_COUNT_COUNT_REPORT_H

#include <string>

namespace bench {

// `dumps`: the folder of callgrind's dumps; `json`: the file written;
// `baseline`: empty for none. Returns the exit status: 0 when every goal is
// met and nothing grew, 1 otherwise or when an input cannot be read (one
// line on stderr, nothing written).
int reportCounts(const std::string &dumps, const std::string &json, const std::string &baseline);

}  // namespace bench

#endif
