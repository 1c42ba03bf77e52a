# Small modules for the host's loader tests, built next to the test programs.
# One source, compiled into a working module and into modules broken in one
# way each.
set(testmodule_source ${CMAKE_SOURCE_DIR}/tests/fixtures/testmodule/testmodule.cpp)
if(WIN32)
  set(testmodule_suffix ".p")
else()
  set(testmodule_suffix ".so")
endif()

set(testmodules)
function(tessaline_test_module name)
  add_library(${name} MODULE ${testmodule_source})
  target_link_libraries(${name} PRIVATE lwsdk)
  target_compile_definitions(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ${testmodule_suffix}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set(testmodules ${testmodules} ${name} PARENT_SCOPE)
endfunction()

tessaline_test_module(testmodule)
tessaline_test_module(testmodule_nodescriptor TESTMODULE_NO_DESCRIPTOR)
tessaline_test_module(testmodule_badsync TESTMODULE_SYNC=0x12345678u)
tessaline_test_module(testmodule_badversion TESTMODULE_VERSION=2u)

if(TARGET test_host)
  add_dependencies(test_host ${testmodules})
endif()

# The program's exit codes and messages, as a user sees them.
function(tessaline_cli_test name)
  cmake_parse_arguments(PARSE_ARGV 1 check "" "EXIT;OUTPUT;ERROR;IN_FILE" "ARGS;FILES;ABSENT;FRESH")
  # A ";" inside an argument or expectation ("--form 0x800=A; ok") travels
  # as <semicolon>, as add_test would split it; check-program.cmake puts it
  # back.
  string(REPLACE "\\;" "<semicolon>" args "${check_ARGS}")
  string(REPLACE ";" "|" args "${args}")
  foreach(expectation OUTPUT ERROR IN_FILE)
    if(DEFINED check_${expectation})
      string(REPLACE ";" "<semicolon>" check_${expectation} "${check_${expectation}}")
    endif()
  endforeach()
  string(REPLACE ";" "|" files "${check_FILES}")
  string(REPLACE ";" "|" absent "${check_ABSENT}")
  set(expectations -DEXPECT_EXIT=${check_EXIT})
  if(DEFINED check_OUTPUT)
    list(APPEND expectations "-DEXPECT_OUTPUT=${check_OUTPUT}")
  endif()
  if(DEFINED check_ERROR)
    list(APPEND expectations "-DEXPECT_ERROR=${check_ERROR}")
  endif()
  if(files)
    list(APPEND expectations "-DEXPECT_FILES=${files}")
  endif()
  if(absent)
    list(APPEND expectations "-DEXPECT_ABSENT=${absent}")
  endif()
  if(DEFINED check_FRESH)
    string(REPLACE ";" "|" fresh "${check_FRESH}")
    list(APPEND expectations "-DFRESH=${fresh}")
  endif()
  if(DEFINED check_IN_FILE)
    string(REPLACE ";" "|" in_file "${check_IN_FILE}")
    list(APPEND expectations "-DEXPECT_IN_FILE=${in_file}")
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=$<TARGET_FILE:tessaline-host> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
    "-DARGS=${args}" ${expectations} -P ${CMAKE_SOURCE_DIR}/cmake/check-program.cmake)
endfunction()

tessaline_cli_test(host_cli_servers EXIT 0
  ARGS servers $<TARGET_FILE:testmodule>
  OUTPUT "1  TestProbe +probe +\"Probe\"\n +0x20000  \"test suite\"\n")
tessaline_cli_test(host_cli_servers_module_option EXIT 0
  ARGS servers --module $<TARGET_FILE:testmodule>
  OUTPUT "LayoutGeneric +testGeneric")
tessaline_cli_test(host_cli_servers_bad_module EXIT 1
  ARGS servers --module $<TARGET_FILE:testmodule_badsync>
  ERROR "^tessaline-host: .*testmodule_badsync.*: bad sync word 0x12345678")
tessaline_cli_test(host_cli_servers_missing_module EXIT 1
  ARGS servers ${CMAKE_BINARY_DIR}/no-such-module.so
  ERROR "no-such-module.so: no such file")

# --version: this program's version, then the module a verb would load with
# the version the file carries (read, never loaded); `servers` shows the same.
string(REPLACE "." "\\." version_re "${PROJECT_VERSION}")
tessaline_cli_test(host_cli_version EXIT 0
  ARGS --version
  OUTPUT "^tessaline-host ${version_re}\nmodule: .*tessaline\\${testmodule_suffix} \\(tessaline ${version_re}\\)\n$")
tessaline_cli_test(host_cli_version_after_verb EXIT 0
  ARGS render --version --module $<TARGET_FILE:testmodule>
  OUTPUT "^tessaline-host ${version_re}\nmodule: .*testmodule\\${testmodule_suffix} \\(no version\\)\n$")
tessaline_cli_test(host_cli_servers_version EXIT 0
  ARGS servers
  OUTPUT "^module: .*tessaline\\${testmodule_suffix} \\(tessaline ${version_re}\\)\n +1  NodeHandler +veskFilter")
# Wrong modules for --version: NAME|PATH|WHY.
foreach(wrong
    "missing|${CMAKE_BINARY_DIR}/no-such-module${testmodule_suffix}|no such file"
    "folder|${CMAKE_BINARY_DIR}|not a file"
    "not_library|${CMAKE_SOURCE_DIR}/VERSION|not a module file \\(expected an ELF or a Windows library\\)")
  string(REPLACE "|" ";" wrong "${wrong}")
  list(GET wrong 0 name)
  list(GET wrong 1 path)
  list(GET wrong 2 why)
  tessaline_cli_test(host_cli_version_${name} EXIT 1
    ARGS --version --module ${path}
    OUTPUT "^$" ERROR "^tessaline-host: [^\n]*: ${why}\n$")
endforeach()

# Node servers for the node system's tests.
add_library(nodemodule MODULE ${CMAKE_SOURCE_DIR}/tests/fixtures/nodemodule/nodemodule.cpp)
target_link_libraries(nodemodule PRIVATE lwsdk)
set_target_properties(nodemodule PROPERTIES PREFIX "" SUFFIX ${testmodule_suffix}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
if(TARGET test_nodes)
  add_dependencies(test_nodes nodemodule)
endif()

# ---- Shading fixture: a logging surface shader and scene master ----
add_library(shadingmodule MODULE ${CMAKE_SOURCE_DIR}/tests/fixtures/shadingmodule/shadingmodule.cpp)
target_link_libraries(shadingmodule PRIVATE lwsdk)
set_target_properties(shadingmodule PROPERTIES PREFIX "" SUFFIX ${testmodule_suffix}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
if(TARGET test_shading)
  add_dependencies(test_shading shadingmodule nodemodule)
endif()

# The panel a user would see, from the real module.
tessaline_cli_test(host_cli_panel EXIT 0
  ARGS panel veskBoolLogic
  OUTPUT "0x9003  \"Operation\"  iPopChoice  integer = 0")
# The weight threshold (shown for "Filter by" entry 7) is an envelope control:
# the panel shows the parameter and --set changes it at the current time.
tessaline_cli_test(host_cli_panel_envelope EXIT 0
  ARGS panel veskFilter --set 0x9000=7 --set 0x900D=0.3
  OUTPUT "0x900D  \"Weight Threshold\"  percent-env  percent-env = 0.3  not animated")
tessaline_cli_test(host_cli_panel_unknown EXIT 1
  ARGS panel veskNope
  ERROR "veskNope")

# One frame of the example scene through the module, and the failures a user
# meets first.
tessaline_cli_test(host_cli_render EXIT 0
  ARGS render ${CMAKE_SOURCE_DIR}/examples/simple.scene -o ${CMAKE_BINARY_DIR}/host_cli_render.png
       --size 40x30 --threads 2
  OUTPUT "host_cli_render.png: 1 frame, 40x30, 1 sample per pixel, ")
tessaline_cli_test(host_cli_render_ray_depth EXIT 0
  ARGS render ${CMAKE_SOURCE_DIR}/examples/showcase.scene -o ${CMAKE_BINARY_DIR}/ray_depth.png
       --size 40x30 --ray-depth 2
  OUTPUT "ray_depth.png: 1 frame, 40x30, ")
tessaline_cli_test(host_cli_render_missing_scene EXIT 1
  ARGS render ${CMAKE_BINARY_DIR}/no-such.scene -o ${CMAKE_BINARY_DIR}/no-such.png
  ERROR "^tessaline-host: .*no-such\\.scene")
tessaline_cli_test(host_cli_render_bad_size EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/examples/simple.scene --size 40by30
  ERROR "^tessaline-host: --size \"40by30\"")
tessaline_cli_test(host_cli_render_frame_range EXIT 0
  ARGS render ${CMAKE_SOURCE_DIR}/examples/simple.scene -o ${CMAKE_BINARY_DIR}/range_shot.png
       --size 16x12 --frames 2-4
  OUTPUT "shot_0002.png .. .*shot_0004.png: 3 frames, 16x12, "
  FILES ${CMAKE_BINARY_DIR}/range_shot_0002.png ${CMAKE_BINARY_DIR}/range_shot_0003.png
        ${CMAKE_BINARY_DIR}/range_shot_0004.png)
tessaline_cli_test(host_cli_render_backward_range EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/examples/simple.scene --frames 5-2
  ERROR "^tessaline-host: --frames \"5-2\": the first frame comes after the last")
tessaline_cli_test(host_cli_render_bad_range EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/examples/simple.scene --frames 1to5
  ERROR "^tessaline-host: --frames \"1to5\" is not FIRST-LAST")
tessaline_cli_test(host_cli_render_unwritable_output EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/examples/simple.scene --size 8x6
       -o ${CMAKE_BINARY_DIR}/no-such-folder/deeper/out.png
  ERROR "^tessaline-host: .*no-such-folder")
tessaline_cli_test(host_cli_convert_obj_warning EXIT 0
  ARGS convert ${CMAKE_SOURCE_DIR}/tests/fixtures/obj/wire.scene ${CMAKE_BINARY_DIR}/wire.scene
  ERROR "wire\\.obj: left out 2 line statements \\('l'\\); no polygons remain, nothing of it renders")

# Abuse that must end in one clear line before any rendering: thread counts,
# outputs that cannot be written, renders larger than the memory budget.
tessaline_cli_test(host_cli_render_negative_threads EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/examples/simple.scene --threads -1
  ERROR "^tessaline-host: --threads -1: a count of threads is 0 \\(one per processor\\) or more")
tessaline_cli_test(host_cli_render_too_many_threads EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/examples/simple.scene --threads 100000
  ERROR "^tessaline-host: --threads 100000: at most 256")
tessaline_cli_test(host_cli_render_output_is_a_folder EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/examples/simple.scene --size 8x6 -o ${CMAKE_BINARY_DIR}
  ERROR "^tessaline-host: .*: cannot write the image: it is a folder")
tessaline_cli_test(host_cli_render_output_below_a_file EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/examples/simple.scene --size 8x6
       -o ${CMAKE_SOURCE_DIR}/README.md/out.png
  ERROR "^tessaline-host: .*README.md/out.png: cannot write the image: [A-Za-z]")
tessaline_cli_test(host_cli_render_image_over_budget EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/examples/simple.scene --size 32768x32768
  ERROR "^tessaline-host: the render needs about 24\\.0 GiB, over the memory budget of 4 GiB: the image of 1073741824 pixels takes 24 GiB \\(--memory-budget raises the budget\\)")
tessaline_cli_test(host_cli_render_instances_over_budget EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/tests/fixtures/scenes/instanced.scene --size 8x6
  ERROR "^tessaline-host: the render needs about [0-9.]+ GiB, over the memory budget of 4 GiB: [0-9]+ triangles \\(20 object items\\) take ")
tessaline_cli_test(host_cli_render_small_budget EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/examples/simple.scene --size 8x6 --memory-budget 64K
  ERROR "over the memory budget of 64 KiB: [0-9]+ triangles")
tessaline_cli_test(host_cli_render_bad_budget EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/examples/simple.scene --memory-budget lots
  ERROR "^tessaline-host: --memory-budget \"lots\" is not a size, e.g. 4G or 512M")

# A network render node gives the module no interface services, and must
# render every example the same, byte for byte.
file(GLOB example_scenes ${CMAKE_SOURCE_DIR}/examples/*.scene)
string(REPLACE ";" "|" example_scenes "${example_scenes}|${TESSALINE_EVERY_NODE_SCENE}")
add_test(NAME host_cli_render_node COMMAND ${CMAKE_COMMAND}
  -DPROGRAM=$<TARGET_FILE:tessaline-host> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
  "-DSCENES=${example_scenes}" -DOUT=${CMAKE_BINARY_DIR}/render-node
  -P ${CMAKE_SOURCE_DIR}/cmake/check-render-node.cmake)

# The same picture whatever the number of threads and whichever host version
# the module is shown: the showcase, small, compared byte for byte.
add_test(NAME host_cli_render_identical COMMAND ${CMAKE_COMMAND}
  -DPROGRAM=$<TARGET_FILE:tessaline-host> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
  -DSCENE=${CMAKE_SOURCE_DIR}/examples/showcase.scene -DOUT=${CMAKE_BINARY_DIR}/identical
  -P ${CMAKE_SOURCE_DIR}/cmake/check-identical-renders.cmake)

# explain and render --aov as a user runs them.
tessaline_cli_test(host_cli_explain EXIT 0
  ARGS explain ${CMAKE_SOURCE_DIR}/examples/selective.scene
  OUTPUT "Boolean Logic \"Shelf glass\": yes - A = 1 \\(from \"Glassy\"\\), B = 1")
tessaline_cli_test(host_cli_explain_json EXIT 0
  ARGS explain ${CMAKE_SOURCE_DIR}/examples/selective.scene --json --frame 2
  OUTPUT "\"format\": \"tessaline-explain 1\",\n.*\"frame\": 2,")
tessaline_cli_test(host_cli_explain_missing_scene EXIT 1
  ARGS explain ${CMAKE_BINARY_DIR}/no-such.scene
  ERROR "^tessaline-host: .*no-such\\.scene")
tessaline_cli_test(host_cli_render_aov EXIT 0
  ARGS render ${CMAKE_SOURCE_DIR}/examples/selective.scene -o ${CMAKE_BINARY_DIR}/aov_shot.png
       --size 32x24 --aov "Shelf glass" --aov Tint.Colour
  OUTPUT "aov_shot.Shelf_glass.Out.png: \"Shelf glass\".Out, mask: 0 black, other values white"
  FILES ${CMAKE_BINARY_DIR}/aov_shot.png ${CMAKE_BINARY_DIR}/aov_shot.Shelf_glass.Out.png
        ${CMAKE_BINARY_DIR}/aov_shot.Tint.Colour.png)
tessaline_cli_test(host_cli_render_aov_unknown_node EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/examples/selective.scene -o ${CMAKE_BINARY_DIR}/aov_bad.png
       --size 8x6 --aov Nope.Out
  ERROR "^tessaline-host: --aov \"Nope.Out\": the global graph has no node \"Nope\"")

# A mistake in the scene stops the render before it starts, at its line;
# --keep-going renders anyway.
tessaline_cli_test(host_cli_render_scene_mistake EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/tests/fixtures/scenes/misspelt-block.scene --size 8x6
       -o ${CMAKE_BINARY_DIR}/mistake.png
  ERROR "^tessaline-host: [^\n]*misspelt-block\\.scene:10: block FiltrType is not read by the veskFilter node \"Wood only\"[^\n]*did you mean FilterType\\?\\)\n$")
tessaline_cli_test(host_cli_render_keep_going EXIT 0
  ARGS render ${CMAKE_SOURCE_DIR}/tests/fixtures/scenes/misspelt-block.scene --size 8x6
       -o ${CMAKE_BINARY_DIR}/mistake.png --keep-going
  ERROR "^tessaline-host: warning: [^\n]*misspelt-block\\.scene:10: block FiltrType"
  FILES ${CMAKE_BINARY_DIR}/mistake.png)
tessaline_cli_test(host_cli_convert_scene_mistake EXIT 1
  ARGS convert ${CMAKE_SOURCE_DIR}/tests/fixtures/scenes/misspelt-block.scene
       ${CMAKE_BINARY_DIR}/mistake.bin --binary
  ERROR "misspelt-block\\.scene:10: block FiltrType")
tessaline_cli_test(host_cli_render_folder EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/examples -o ${CMAKE_BINARY_DIR}/folder.png
  ERROR "examples: is a folder \\(expected a scene file\\)")
tessaline_cli_test(host_cli_panel_set_not_a_number EXIT 1
  ARGS panel veskBoolLogic --set 0x9003=abc
  ERROR "--set 0x9003=abc: \"abc\" is not a whole number")
tessaline_cli_test(host_cli_panel_set_out_of_range EXIT 1
  ARGS panel veskBoolLogic --set 0x9003=4294967297
  ERROR "4294967297 is out of range")

# What a new instance of each of the module's node servers saves, through the
# module's own save: every NodeHandler the module lists (cmake/check-templates.cmake).
add_test(NAME host_cli_template_nodes COMMAND ${CMAKE_COMMAND}
  -DPROGRAM=$<TARGET_FILE:tessaline-host> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
  -P ${CMAKE_SOURCE_DIR}/cmake/check-templates.cmake)
tessaline_cli_test(host_cli_template_master EXIT 0
  ARGS template veskTessaline --class MasterHandler
  OUTPUT "^Server \"MasterHandler\" \"veskTessaline\" {\n  Data {\n    Version i16:1\n    Enabled u8:1\n")
tessaline_cli_test(host_cli_template_shader EXIT 0
  ARGS template veskTessaline --class ShaderHandler
  OUTPUT "^Shader \"veskTessaline\" {\n  Data\n}\n$")
tessaline_cli_test(host_cli_template_ambiguous EXIT 1
  ARGS template veskTessaline
  ERROR "veskTessaline is offered as MasterHandler, ShaderHandler \\(expected --class")
