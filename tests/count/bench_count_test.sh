#!/usr/bin/env bash
# scripts/bench-count and count_work report: two counted runs agree to the
# last digit; a count over its goal or grown over the baseline fails the
# report; every wrong input is refused with one line, exit 1 and nothing
# written.
#   tests/count/bench_count_test.sh BUILD
set -uo pipefail
build=$(cd "${1:?usage: bench_count_test.sh BUILD}" && pwd)
cd "$(dirname "$0")/../.."
program=$build/bin/count_work
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs a command that must be refused: exit 1, one line on stderr naming
# `expected`, nothing on the JSON path.
refused() {
  local expected=$1
  shift
  rm -f "$scratch/out.json"
  "$@" >"$scratch/stdout" 2>"$scratch/stderr"
  local status=$?
  [[ $status -eq 1 ]] || fail "$* exited $status, not 1"
  [[ $(wc -l <"$scratch/stderr") -eq 1 ]] || fail "$* said $(wc -l <"$scratch/stderr") lines: $(cat "$scratch/stderr")"
  grep -qF -- "$expected" "$scratch/stderr" || fail "$* did not say '$expected': $(cat "$scratch/stderr")"
  [[ ! -e "$scratch/out.json" ]] || fail "$* wrote $scratch/out.json"
}

# A dump as callgrind writes it at a client request: OWN instructions in
# the module's code, the rest in the program's; a call's cost (after
# "calls=") is the callee's and counted where the callee is.
dump() {  # FILE PART LABEL IR LLMISSES [OWN]
  local own=${6:-0}
  cat >"$1" <<DUMP
# callgrind format
version: 1
part: $2

desc: Trigger: Client Request: $3

events: Ir Dr Dw I1mr D1mr D1mw ILmr DLmr DLmw
summary: $4 0 0 0 0 0 0 $5 0

ob=(1) /build/bin/count_work
fl=(1) ???
fn=(1) main
0 $(($4 - own))
cob=(2) /build/bin/tessaline.so
cfn=(2) evaluate
calls=1000 0
0 $own
ob=(2) /build/bin/tessaline.so
fn=(2) evaluate
0 $own
DUMP
}

# The report alone, over dumps made here.
mkdir "$scratch/dumps"
dump "$scratch/dumps/callgrind.out.1" 1 "count reduced override/no-shader 1000" 2000000 10
dump "$scratch/dumps/callgrind.out.2" 2 "count reduced override/master-off 1000" 2038000 10 35000
dump "$scratch/dumps/callgrind.out" 3 "" 5 0
"$program" report "$scratch/dumps" "$scratch/a.json" >"$scratch/stdout" 2>&1 ||
  fail "a report of goals met failed: $(cat "$scratch/stdout")"
grep -q '"case": "override/no-shader", "unit": "sample", "units": 1000, "instructions": 2000.00, "ll misses": 0.0100, "module instructions": 0.00' \
  "$scratch/a.json" || fail "the JSON does not hold the case per unit: $(cat "$scratch/a.json")"
grep -q '"module instructions": 35.00' "$scratch/a.json" || fail "the module's own instructions are not 35"
grep -q '"value": 35.0000, "goal": 40' "$scratch/a.json" || fail "the JSON does not hold the figure"
grep -q '"value": 38.0000, "goal": 40' "$scratch/a.json" || fail "the JSON does not hold the figure above no shader"
# The same counts as the baseline: nothing grew.
"$program" report "$scratch/dumps" "$scratch/b.json" "$scratch/a.json" >"$scratch/report.out" 2>&1 ||
  fail "a report against its own figures failed"
# 41 instructions of the module's own: over the goal.
dump "$scratch/dumps/callgrind.out.2" 2 "count reduced override/master-off 1000" 2038000 10 41000
"$program" report "$scratch/dumps" "$scratch/c.json" >"$scratch/stdout" 2>&1 &&
  fail "41 instructions of the module's own passed a goal of 40"
grep -q "module's own instructions.*41.0.*NOT MET" "$scratch/stdout" || fail "the goal missed is not shown"
# 41 instructions above no shader, the module's own within its goal: over.
dump "$scratch/dumps/callgrind.out.2" 2 "count reduced override/master-off 1000" 2041000 10 35000
"$program" report "$scratch/dumps" "$scratch/c.json" >"$scratch/stdout" 2>&1 &&
  fail "41 instructions above no shader passed a goal of 40"
grep -q "vs no shader.*41.0.*NOT MET" "$scratch/stdout" || fail "the goal above no shader is not shown missed"
dump "$scratch/dumps/callgrind.out.2" 2 "count reduced override/master-off 1000" 2038000 10 35000
# 2.5 % more instructions than the baseline: grown.
dump "$scratch/dumps/callgrind.out.1" 1 "count reduced override/no-shader 1000" 2050000 10
"$program" report "$scratch/dumps" "$scratch/d.json" "$scratch/a.json" >"$scratch/stdout" 2>&1 &&
  fail "2.5 % more instructions than the baseline passed"
grep -q "override/no-shader.*GREW" "$scratch/stdout" || fail "the grown count is not named"
# Misses grown by half, but fewer than one in a hundred units: not weighed.
dump "$scratch/dumps/callgrind.out.1" 1 "count reduced override/no-shader 1000" 2000000 8
dump "$scratch/dumps/callgrind.out.2" 2 "count reduced override/master-off 1000" 2038000 4 35000
sed 's/"ll misses": 0.0100/"ll misses": 0.0040/' "$scratch/a.json" >"$scratch/e0.json"
"$program" report "$scratch/dumps" "$scratch/e.json" "$scratch/e0.json" >"$scratch/stdout" 2>&1 ||
  fail "a few misses more, below one in a hundred units, failed: $(cat "$scratch/stdout")"
# Misses grown by two in a hundred units: grown.
dump "$scratch/dumps/callgrind.out.1" 1 "count reduced override/no-shader 1000" 2000000 30
"$program" report "$scratch/dumps" "$scratch/e.json" "$scratch/a.json" >"$scratch/stdout" 2>&1 &&
  fail "misses grown from 0.01 to 0.03 per unit passed"
grep -q "override/no-shader.*GREW" "$scratch/stdout" || fail "the case whose misses grew is not named"
# A baseline of another workload is not compared.
sed 's/"workload": "reduced"/"workload": "full"/' "$scratch/a.json" >"$scratch/full.json"
dump "$scratch/dumps/callgrind.out.1" 1 "count reduced override/no-shader 1000" 2050000 10
"$program" report "$scratch/dumps" "$scratch/f.json" "$scratch/full.json" >"$scratch/stdout" 2>&1 ||
  fail "a baseline of another workload was compared"
grep -q "growth not checked" "$scratch/stdout" || fail "the baseline's other workload is not said"

# Wrong input to the report.
dump "$scratch/dumps/callgrind.out.1" 1 "count reduced override/no-shader 1000" 2000000 10
refused "no such folder" "$program" report "$scratch/none" "$scratch/out.json"
mkdir "$scratch/empty"
refused "no dump of count_work" "$program" report "$scratch/empty" "$scratch/out.json"
mkdir "$scratch/bad" && cp "$scratch/dumps/callgrind.out.1" "$scratch/bad/"
dump "$scratch/bad/callgrind.out.2" 2 "count reduced override/master-off" 2000000 10
refused "expected a dump named" "$program" report "$scratch/bad" "$scratch/out.json"
dump "$scratch/bad/callgrind.out.2" 2 "count full override/master-off 1000" 2000000 10
refused "two workloads" "$program" report "$scratch/bad" "$scratch/out.json"
sed '/^events/d' "$scratch/dumps/callgrind.out.1" >"$scratch/bad/callgrind.out.2"
sed -i 's/override\/no-shader/override\/master-off/' "$scratch/bad/callgrind.out.2"
refused "expected the events" "$program" report "$scratch/bad" "$scratch/out.json"
refused "cannot be read" "$program" report "$scratch/dumps" "$scratch/out.json" "$scratch/none.json"
echo '{"cases": []}' >"$scratch/notcounts.json"
refused "not a file of counts" "$program" report "$scratch/dumps" "$scratch/out.json" "$scratch/notcounts.json"
sed 's/"instructions": 2000.00/"instructions": lots/' "$scratch/a.json" >"$scratch/broken.json"
refused "expected \"instructions\"" "$program" report "$scratch/dumps" "$scratch/out.json" "$scratch/broken.json"
refused "count_work: expected" "$program"
refused "count_work: expected" "$program" report "$scratch/dumps"
refused "unknown argument '--fast'" "$program" work --fast

# Wrong input to the script.
refused "expected the build folder" scripts/bench-count
refused "unknown argument '--fast'" scripts/bench-count "$build" --fast --json "$scratch/out.json"
refused "--only needs" scripts/bench-count "$build" --json "$scratch/out.json" --only
refused "--json needs" scripts/bench-count "$build" --json
refused "no $scratch/bin/count_work" scripts/bench-count "$scratch" --json "$scratch/out.json"

# Counted runs under callgrind: two runs of the same work agree exactly,
# and a case name that matches nothing is refused.
if [[ -n $(command -v valgrind) ]]; then
  refused "no dump of count_work" scripts/bench-count "$build" --reduced --only nothing/ \
    --json "$scratch/out.json"
  for run in 1 2; do
    # Whether the goals are met is the report's to say (tested above).
    scripts/bench-count "$build" --reduced --only override/ --json "$scratch/run$run.json" \
      >"$scratch/run$run.log" 2>&1
    [[ -s "$scratch/run$run.json" ]] || fail "counted run $run wrote nothing: $(cat "$scratch/run$run.log")"
  done
  grep -E '"case"|"figure"' "$scratch/run1.json" >"$scratch/run1.counts"
  grep -E '"case"|"figure"' "$scratch/run2.json" >"$scratch/run2.counts"
  [[ $(grep -c '{"case"' "$scratch/run1.counts") -eq 5 ]] || fail "the override's five cases were not counted"
  diff "$scratch/run1.counts" "$scratch/run2.counts" || fail "two counted runs differ"
else
  echo "valgrind is not installed: the counted runs are skipped"
fi

[[ $failures -eq 0 ]] || { echo "$failures failure(s)"; exit 1; }
echo "all passed"
