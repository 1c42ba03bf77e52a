# Thin front end over CMake. See README.md.
JOBS ?= 2
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all setup build demo test golden windows windows-build guide module-output release sanitize tsan fuzz bench \
  bench-count format clean

all: build

setup:
	@scripts/setup

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

demo: build
	@scripts/demo $(BUILD)

# Installs what every test needs first (Chromium, the release tools, a
# locale), so that none is skipped; a test that skips itself anyway is named
# as skipped at the end. NO_SKIPS=1 (CI) fails the run then.
test: build
	@scripts/setup test
	@scripts/run-tests $(BUILD) $(JOBS) $(if $(NO_SKIPS),--no-skips)

# Writes every reference picture of tests/golden/ anew from the current renders.
golden: build
	@cd $(BUILD)/bin && TESSALINE_GOLDEN_UPDATE=1 ./test_golden

# One wine server is kept up for the whole run (scripts/wine-hold): a program
# that started while the server of the one before was ending could not connect
# and ended with status 1. A test that fails is still run once more, and fails
# only if it fails twice.
windows: windows-build
	@cd build-windows && ../scripts/wine-hold ctest --output-on-failure -j$(JOBS) --repeat until-pass:2

windows-build:
	@scripts/setup windows
	@cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake $(CMAKE_FLAGS) >/dev/null
	@scripts/wine-hold cmake --build build-windows -j$(JOBS)

# Writes the panel tables of the artist's guide (docs/guide.md) and of
# docs/panels.md (the same with control ids) anew from the module, and the
# saved blocks of every node that docs/module-data.md does not describe by hand.
guide: build
	@scripts/guide-panels --write $(BUILD)/bin/tessaline-host docs/guide.md
	@scripts/guide-panels --write $(BUILD)/bin/tessaline-host docs/panels.md
	@scripts/module-data --write $(BUILD)/bin/tessaline-host docs/module-data.md

# Writes tests/fixtures/module-output.txt anew: what the module saves and
# lists, which the module_output test compares byte for byte.
module-output: build
	@scripts/module-output --write $(BUILD)/bin/tessaline-host

# The packages to download, in dist/: tessaline-VERSION-win64.zip for artists
# and tessaline-VERSION-linux-x86_64.tar.gz for pipelines (scripts/release).
release: build windows-build
	@scripts/setup release
	@scripts/release $(BUILD) build-windows

sanitize:
	@scripts/setup sanitize
	@cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTESSALINE_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-sanitize -j$(JOBS)
	@cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-suppressions.txt \
	  ctest --output-on-failure -j$(JOBS)

# ThreadSanitizer over the tests whose code runs on several threads, then
# multi-threaded renders through the module (scripts/tsan-check).
TSAN_TESTS ?= render shading override lighting
tsan:
	@scripts/setup sanitize
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALINE_TSAN=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-tsan -j$(JOBS) --target tessaline tessaline-host every_node_scene \
	  $(addprefix test_,$(TSAN_TESTS))
	@scripts/tsan-check build-tsan $(TSAN_TESTS)

fuzz:
	@scripts/setup fuzz
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug \
	  -DTESSALINE_FUZZ=ON -DTESSALINE_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-fuzz -j$(JOBS)

bench: setup
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSALINE_BENCH=ON \
	  -DTESSALINE_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-bench -j$(JOBS)
	@scripts/run-bench build-bench

# Instructions and simulated cache misses of every per-sample and per-item
# case under callgrind, against their goals and bench/counts.json
# (scripts/bench-count); COUNT_ARGS=--reduced for the workload CI runs.
COUNT_ARGS ?=
bench-count: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target count_work
	@scripts/bench-count $(BUILD) $(COUNT_ARGS)

format:
	@scripts/source-files '*.h' '*.c' '*.cpp' | xargs -r -d '\n' clang-format -i

clean:
	@rm -rf build build-windows build-sanitize build-tsan build-fuzz build-bench out dist
