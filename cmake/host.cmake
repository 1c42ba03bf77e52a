# The headless host: a static library of every host service, and the program.
file(GLOB_RECURSE host_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/source/*.cpp)
add_library(hostcore STATIC ${host_sources})
target_include_directories(hostcore PUBLIC ${CMAKE_SOURCE_DIR}/host/include)
target_link_libraries(hostcore PUBLIC lwsdk Threads::Threads ${CMAKE_DL_LIBS})

# CLI11 is header-only; the cross compiler does not search the build
# machine's /usr/include, so its headers are handed over on their own.
find_path(CLI11_DIR CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
if(CMAKE_CROSSCOMPILING)
  file(COPY ${CLI11_DIR}/CLI DESTINATION ${CMAKE_BINARY_DIR}/third_party/include)
  set(CLI11_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
else()
  set(CLI11_INCLUDE ${CLI11_DIR})
endif()

file(GLOB cli_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/cli/*.cpp)
add_executable(tessaline-host ${cli_sources})
target_include_directories(tessaline-host SYSTEM PRIVATE ${CLI11_INCLUDE})
target_link_libraries(tessaline-host PRIVATE hostcore tessaline_version)
add_dependencies(tessaline-host tessaline)

# PNG output goes through libpng where the system has it; the cross build
# has none and uses the host's own stored-block writer.
if(NOT WIN32)
  find_package(PNG REQUIRED)
  target_link_libraries(hostcore PUBLIC PNG::PNG)
  target_compile_definitions(hostcore PUBLIC HOST_HAVE_LIBPNG=1)
endif()

# Graph pictures are laid out by Graphviz where the system has it; the cross
# build has none and writes DOT text only.
if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GRAPHVIZ REQUIRED IMPORTED_TARGET libgvc libcgraph)
  target_link_libraries(hostcore PUBLIC PkgConfig::GRAPHVIZ)
  target_compile_definitions(hostcore PUBLIC HOST_HAVE_GRAPHVIZ=1)
  # Whether a PNG's labels can be drawn at all: Graphviz asks fontconfig for
  # its fonts and draws empty boxes when there are none.
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  target_link_libraries(hostcore PUBLIC PkgConfig::FONTCONFIG)
  target_compile_definitions(hostcore PUBLIC HOST_HAVE_FONTCONFIG=1)
endif()

# The Linux host allocates with jemalloc. A scene is hundreds of thousands of
# small blocks, made and taken down whole. With glibc's heap, building and
# taking down a scene cost more per object the larger the scene: taking down
# 64 000 objects cost four times as much per object as 1 000. With jemalloc,
# which keeps blocks of one size together, taking the large scene down costs
# less than half as much per object (bench_scene_convert, phase by phase).
# Linked into every program of the host (the tool, the tests and the
# benchmarks), so that all of them run the allocator the tool does, and hence
# into the process that loads the module. Sanitizer and fuzzing builds keep
# their own allocator; the Windows build keeps the system's.
if(NOT WIN32 AND NOT TESSALINE_SANITIZE AND NOT TESSALINE_TSAN AND NOT TESSALINE_FUZZ)
  pkg_check_modules(JEMALLOC REQUIRED IMPORTED_TARGET jemalloc)
  target_link_libraries(hostcore PUBLIC PkgConfig::JEMALLOC)
  target_compile_definitions(hostcore PUBLIC HOST_HAVE_JEMALLOC=1)
endif()
