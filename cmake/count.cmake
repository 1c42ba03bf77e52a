# count_work: the benchmarks' per-sample and per-item cases as fixed work,
# whose instructions and simulated cache misses scripts/bench-count counts
# under callgrind (`make bench-count`). It needs no Google Benchmark, only
# valgrind's callgrind.h (scripts/setup installs valgrind), and is built in
# the Release tree that `make test` builds, so that CI counts without a
# build of its own. Not in the cross, sanitizer or fuzzing builds: their
# counts would be of other code.
if(CMAKE_CROSSCOMPILING OR TESSALINE_SANITIZE OR TESSALINE_TSAN OR TESSALINE_FUZZ)
  return()
endif()
find_path(CALLGRIND_INCLUDE_DIR valgrind/callgrind.h)
if(NOT CALLGRIND_INCLUDE_DIR)
  message(STATUS "valgrind/callgrind.h not found: count_work is not built (scripts/setup installs valgrind)")
  return()
endif()
add_executable(count_work ${CMAKE_SOURCE_DIR}/bench/count/count_work.cpp
  ${CMAKE_SOURCE_DIR}/bench/count/count_report.cpp)
target_include_directories(count_work PRIVATE ${CMAKE_SOURCE_DIR}/bench ${CMAKE_SOURCE_DIR}/bench/count
  ${CALLGRIND_INCLUDE_DIR})
target_link_libraries(count_work PRIVATE hostcore)
# It loads the real module file, which must sit next to it.
add_dependencies(count_work tessaline)

if(TESSALINE_TESTS)
  add_test(NAME bench_count COMMAND ${CMAKE_SOURCE_DIR}/tests/count/bench_count_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(bench_count PROPERTIES TIMEOUT 900)
endif()
