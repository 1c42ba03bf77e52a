# What scripts/fuzz-ci and scripts/fuzz-campaign share (sourced, not run).

# While fuzzing, AddressSanitizer keeps one frame of the stack that allocated
# or freed each block instead of thirty: recording whole stacks for every
# allocation was a fifth of the module targets' time. Finding a fault does
# not depend on it; its report does, so fuzz_report reruns each finding with
# the full stacks. An ASAN_OPTIONS of the caller's own is left as it is.
fuzz_asan_options="${ASAN_OPTIONS:-}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=1}"

# A target's own libFuzzer flags, one per line of fuzz/NAME.options; lines
# starting with # are notes.
fuzz_options() {
  local file="fuzz/$1.options"
  [[ -f "$file" ]] && grep -v '^[[:space:]]*\(#\|$\)' "$file" || true
}

# One of libFuzzer's final figures (-print_final_stats=1) from a run's log:
# fuzz_stat number_of_executed_units LOG.
fuzz_stat() {
  sed -n "s/^stat::$1: *//p" "$2" | tail -n 1
}

# fuzz_report PROGRAM FILE...: runs each input that failed once more, alone
# and with whole stacks, and prints the end of what the sanitizer or the
# target said about it. Nothing when no file is named.
fuzz_report() {
  local program="$1" input
  shift
  for input in "$@"; do
    echo "--- $input" >&2
    ASAN_OPTIONS="$fuzz_asan_options" "$program" -timeout=10 -rss_limit_mb=2048 "$input" 2>&1 |
      grep -v '^\(INFO\|Running\|Executed\|\*\*\*\)' | tail -n 40 >&2 || true
  done
}
