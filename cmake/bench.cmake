# Google Benchmark programs: bench/<name>.cpp becomes bench_<name> in bin/,
# which scripts/run-bench runs one after the other. Linux only: the cross
# build has no Google Benchmark.
if(CMAKE_CROSSCOMPILING)
  message(STATUS "Benchmarks are not built when cross-compiling")
  return()
endif()
find_package(benchmark REQUIRED)

file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
foreach(source ${bench_sources})
  get_filename_component(name ${source} NAME_WE)
  add_executable(bench_${name} ${source})
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(bench_${name} PRIVATE hostcore benchmark::benchmark)
  # Some load the real module file and the example scenes: the module must
  # sit next to the programs, and the scenes are read from the sources.
  add_dependencies(bench_${name} tessaline)
  # Those that measure the module's own code directly link its objects.
  if(name STREQUAL "name_patterns")
    target_link_libraries(bench_${name} PRIVATE tessaline_objects)
  endif()
  target_compile_definitions(bench_${name} PRIVATE TESSALINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endforeach()
