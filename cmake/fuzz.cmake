# libFuzzer targets, one per reader of outside input: fuzz/<name>.cpp becomes
# fuzz_<name>, run by scripts/fuzz-ci from a copy of fuzz/corpus/<name>/.
# Needs clang (CC=clang CXX=clang++, as `make fuzz` does).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TESSALINE_FUZZ=ON needs clang: configure with CC=clang CXX=clang++")
endif()

# Optimised a little, as fuzzing builds usually are: unoptimised code runs
# several times slower under the coverage counters and comparison hooks,
# and findings still come with their lines.
set(TESSALINE_FUZZ_FLAGS -O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)

# The readers under test are compiled here with the fuzzer's instrumentation,
# rather than taken from hostcore, which is built without it.
# The load state names the blocks a reader may have meant (suggest.cpp), and
# a save state writes its file through the host's one writer (output_file.cpp).
file(GLOB fuzz_block_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/source/blocks/*.cpp)
add_library(fuzz_blocks OBJECT ${fuzz_block_sources} ${CMAKE_SOURCE_DIR}/host/source/suggest.cpp
  ${CMAKE_SOURCE_DIR}/host/source/output_file.cpp
  ${CMAKE_SOURCE_DIR}/host/source/platform_output_posix.cpp)
target_include_directories(fuzz_blocks PUBLIC ${CMAKE_SOURCE_DIR}/host/include)
target_link_libraries(fuzz_blocks PUBLIC lwsdk)
target_compile_options(fuzz_blocks PRIVATE -fsanitize=fuzzer-no-link ${TESSALINE_FUZZ_FLAGS})

# The scene reader and model, over the blocks above.
file(GLOB fuzz_scene_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/source/scene/*.cpp)
add_library(fuzz_scene OBJECT ${fuzz_scene_sources})
target_include_directories(fuzz_scene PUBLIC ${CMAKE_SOURCE_DIR}/host/include)
target_link_libraries(fuzz_scene PUBLIC lwsdk)
target_compile_options(fuzz_scene PRIVATE -fsanitize=fuzzer-no-link ${TESSALINE_FUZZ_FLAGS})

# Linking the object library brings in its objects and its include path.
function(tessaline_fuzz_target name)
  add_executable(fuzz_${name} ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp)
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
  target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${TESSALINE_FUZZ_FLAGS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${TESSALINE_FUZZ_FLAGS})
endfunction()

tessaline_fuzz_target(blocks_binary fuzz_blocks)
tessaline_fuzz_target(blocks_text fuzz_blocks)
tessaline_fuzz_target(scene_loader fuzz_scene fuzz_blocks)
tessaline_fuzz_target(obj_reader fuzz_scene fuzz_blocks)

# The check of a module file's headers, with what it throws.
add_library(fuzz_image_check OBJECT ${CMAKE_SOURCE_DIR}/host/source/library_image.cpp
  ${CMAKE_SOURCE_DIR}/host/source/module_file.cpp ${CMAKE_SOURCE_DIR}/host/source/platform.cpp)
target_include_directories(fuzz_image_check PUBLIC ${CMAKE_SOURCE_DIR}/host/include
  ${CMAKE_SOURCE_DIR}/host/source)
target_link_libraries(fuzz_image_check PUBLIC lwsdk ${CMAKE_DL_LIBS})
target_compile_options(fuzz_image_check PRIVATE -fsanitize=fuzzer-no-link ${TESSALINE_FUZZ_FLAGS})
tessaline_fuzz_target(library_image fuzz_image_check)

# The rest of the host, around the code under test: checked by the
# sanitizers but not instrumented for coverage. Its readers have targets of
# their own (above, and the node system's below); their counters and
# comparison hooks would otherwise steer the module's targets toward host
# code and cost them about a third of their executions. Optimised a little
# more than the code under test (-O2): only its speed matters here.
file(GLOB_RECURSE fuzz_host_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/source/*.cpp)
list(FILTER fuzz_host_sources EXCLUDE REGEX "/host/source/(nodes|editing)/")
add_library(fuzz_host OBJECT ${fuzz_host_sources})
target_include_directories(fuzz_host PUBLIC ${CMAKE_SOURCE_DIR}/host/include)
target_link_libraries(fuzz_host PUBLIC lwsdk Threads::Threads ${CMAKE_DL_LIBS})
target_compile_options(fuzz_host PRIVATE ${TESSALINE_FUZZ_FLAGS} -O2)

# The node system twice: instrumented for the node graph reader's target,
# plain for the module's targets.
file(GLOB fuzz_nodes_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/source/nodes/*.cpp)
add_library(fuzz_nodes OBJECT ${fuzz_nodes_sources})
add_library(fuzz_plain_nodes OBJECT ${fuzz_nodes_sources})
foreach(nodes fuzz_nodes fuzz_plain_nodes)
  target_include_directories(${nodes} PUBLIC ${CMAKE_SOURCE_DIR}/host/include)
  target_link_libraries(${nodes} PUBLIC lwsdk)
  target_compile_options(${nodes} PRIVATE ${TESSALINE_FUZZ_FLAGS})
endforeach()
target_compile_options(fuzz_nodes PRIVATE -fsanitize=fuzzer-no-link)
tessaline_fuzz_target(nodes_graph fuzz_nodes fuzz_host)

# The module's readers of typed text: name patterns and comment lines.
add_library(fuzz_module_text OBJECT ${CMAKE_SOURCE_DIR}/selection/match_pattern.cpp
  ${CMAKE_SOURCE_DIR}/surfacedata/comment_line.cpp)
target_include_directories(fuzz_module_text PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(fuzz_module_text PRIVATE -fsanitize=fuzzer-no-link ${TESSALINE_FUZZ_FLAGS})
tessaline_fuzz_target(user_text fuzz_module_text)

# The module's own readers (its master's data, every node's data, presets)
# behind the whole host: the module's sources linked in with the fuzzer's
# instrumentation, attached to the host through its descriptor. Coverage is
# the module's alone.
add_library(fuzz_module OBJECT ${module_sources} ${platform_sources})
target_include_directories(fuzz_module PUBLIC ${CMAKE_SOURCE_DIR}/plexa/include ${CMAKE_SOURCE_DIR})
target_link_libraries(fuzz_module PUBLIC lwsdk Threads::Threads PRIVATE tessaline_version)
set_target_properties(fuzz_module PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_compile_options(fuzz_module PRIVATE -fsanitize=fuzzer-no-link ${TESSALINE_FUZZ_FLAGS})
tessaline_fuzz_target(module_data fuzz_module fuzz_plain_nodes fuzz_host)

# Seeds that the tests keep in the repository, copied at each build into
# fuzz-seeds/NAME/ beside the targets (scripts/fuzz-ci and fuzz-campaign read
# them with fuzz/corpus/NAME/), so that one file serves both: the scene with
# every node of the module (derived at build time: cmake/every-node-scene.cmake).
set(fuzz_seeds ${CMAKE_BINARY_DIR}/fuzz-seeds)
add_custom_target(fuzz_seeds ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${fuzz_seeds}/module_data
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
    ${TESSALINE_EVERY_NODE_SCENE} ${fuzz_seeds}/module_data/
  VERBATIM)
add_dependencies(fuzz_seeds every_node_scene)

# The module's loaders alone, with the round trip of what they save: no
# scene file, render or panel.
tessaline_fuzz_target(module_load fuzz_module fuzz_plain_nodes fuzz_host)

# Live sessions: an artist's edits played on the module between previews,
# with the scene's round trip and the module's item references checked
# after every action. Coverage is the module's and the editing layer's,
# which turns script lines into the module's callbacks.
file(GLOB fuzz_editing_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/source/editing/*.cpp)
add_library(fuzz_editing OBJECT ${fuzz_editing_sources})
target_include_directories(fuzz_editing PUBLIC ${CMAKE_SOURCE_DIR}/host/include)
target_link_libraries(fuzz_editing PUBLIC lwsdk)
target_compile_options(fuzz_editing PRIVATE -fsanitize=fuzzer-no-link ${TESSALINE_FUZZ_FLAGS})
tessaline_fuzz_target(session fuzz_editing fuzz_module fuzz_plain_nodes fuzz_host)
# The example scripts, its seeds, play on the selective example scene.
set(session_scene ${CMAKE_SOURCE_DIR}/examples/selective.scene)
file(READ ${session_scene} session_selective_scene)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${session_scene})
configure_file(${CMAKE_SOURCE_DIR}/fuzz/session_scenes.h.in
  ${CMAKE_BINARY_DIR}/fuzz/session_scenes.h @ONLY)
target_include_directories(fuzz_session PRIVATE ${CMAKE_BINARY_DIR}/fuzz)
