# One test program per folder of tests/. Every program links the module's
# objects (for unit tests that attach the host directly) and the host
# library; integration tests load the built module file from the same folder.
if(CMAKE_CROSSCOMPILING OR TESSALINE_SANITIZE OR TESSALINE_TSAN)
  # Built from Debian's sources so that it matches the compiler and runtime.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(GTEST_LIBS GTest::gtest GTest::gmock)
else()
  find_package(GTest REQUIRED)
  set(GTEST_LIBS GTest::gtest GTest::gmock)
endif()

file(GLOB test_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir ${test_dirs})
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT test_sources)
    continue()
  endif()
  get_filename_component(area ${dir} NAME)
  set(target test_${area})
  add_executable(${target} ${test_sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Tests that read the example scenes find them here.
  target_compile_definitions(${target} PRIVATE TESSALINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TESSALINE_EVERY_NODE_SCENE="${TESSALINE_EVERY_NODE_SCENE}")
  target_link_libraries(${target} PRIVATE tessaline_objects hostcore ${GTEST_LIBS})
  add_dependencies(${target} tessaline every_node_scene)
  add_test(NAME ${area} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  # A program whose tests passed but some skipped exits 77 (tests/common/run_all_tests.h).
  set_tests_properties(${area} PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
endforeach()

# The include-direction check: the house itself, and a small tree where it must
# name exactly the includes that point the wrong way.
add_test(NAME layers COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-layers)
add_test(NAME layers_check_names_wrong_way COMMAND ${CMAKE_COMMAND}
  -DPROGRAM=${CMAKE_SOURCE_DIR}/scripts/check-layers
  -DARGS=${CMAKE_SOURCE_DIR}/tests/fixtures/layers -DEXPECT_EXIT=1
  "-DEXPECT_ERROR=^host/include/host/loader.h:4: includes \"plexa/node.h\": the host includes module-side code \\(plexa/\\)[^\n]*\nhost/source/nodes/node.cpp:3: includes \"host/shading/shader.h\": host/nodes/ sits below host/shading/[^\n]*\noverride/master.h:2: includes \"module/entry.h\": override/ sits below module/[^\n]*\nplexa/source/node.cpp:4: includes \"../../override/master.h\": plexa/ sits below override/[^\n]*\ncheck-layers: 4 include\\(s\\) point the wrong way\n$"
  -P ${CMAKE_SOURCE_DIR}/cmake/check-program.cmake)

# The artist's guide: its panel tables are the module's panels as they are
# now (`make guide` writes them anew), and the link checker of the release
# names every link of a page that does not resolve offline.
if(NOT CMAKE_CROSSCOMPILING)
  # Everything the module writes that a file or the application keeps (its
  # server list, each server's template, every scene saved again, a preset):
  # the same, byte for byte, as tests/fixtures/module-output.txt, which
  # `make module-output` writes anew when a change is meant to alter it.
  add_test(NAME module_output COMMAND ${CMAKE_SOURCE_DIR}/scripts/module-output --check
    $<TARGET_FILE:tessaline-host>)
  add_test(NAME guide_panels COMMAND ${CMAKE_SOURCE_DIR}/scripts/guide-panels --check
    $<TARGET_FILE:tessaline-host> ${CMAKE_SOURCE_DIR}/docs/guide.md)
  add_test(NAME docs_panels COMMAND ${CMAKE_SOURCE_DIR}/scripts/guide-panels --check
    $<TARGET_FILE:tessaline-host> ${CMAKE_SOURCE_DIR}/docs/panels.md)
  # What each server saves: the nodes without a section by hand have the one
  # `make guide` writes from what a new instance saves.
  add_test(NAME module_data_sections COMMAND ${CMAKE_SOURCE_DIR}/scripts/module-data --check
    $<TARGET_FILE:tessaline-host> ${CMAKE_SOURCE_DIR}/docs/module-data.md)
  # A page that describes only the Filter by hand: every other node gets its
  # written section (nested blocks by their path, a node that saves nothing
  # said so; later nodes may follow), the section of a node the module lost
  # goes, and the check names the page in one line.
  add_test(NAME module_data_writes_missing_sections COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=${CMAKE_SOURCE_DIR}/scripts/module-data
    "-DARGS=$<TARGET_FILE:tessaline-host>|${CMAKE_SOURCE_DIR}/tests/fixtures/node-docs/module-data.md"
    -DEXPECT_EXIT=0
    "-DEXPECT_OUTPUT=^# What the servers save\n\n## Filter: `veskFilter` \\(NodeHandler\\)\n\nWritten by hand: no section is made for it\\.\n\n<!-- nodes without a section -->\n## Get Integer Comment: `veskGetIntegerComment` \\(NodeHandler\\)\n\nWhat a new one saves \\(`tessaline-host template veskGetIntegerComment`\\):\n\n\\| Block \\| Id \\| Type \\| A new one saves \\|\n\\|-------\\|----\\|------\\|-----------------\\|\n\\| `Setting` \\| `STNG` \\| blocks \\|  \\|\n\\| `Setting / CommentName` \\| `NAME` \\| string \\| \"\" \\|\n\\| `Setting / Default` \\| `DFLT` \\| u32 \\| 0 \\|\n\n## Get Vector Comment: .*\\| `Setting / Default / Value` \\| `VALU` \\| f64 ×3 \\| 0\\.0 0\\.0 0\\.0 \\|\n.*## Boolean Logic: `veskBoolLogic` \\(NodeHandler\\)\n\n.*\\| `Operation` \\| `BOOP` \\| u32 \\| 0 \\|\n.*\n## Expose Surface: `veskExposeSurface` \\(NodeHandler\\)\n\nIt saves nothing: `Node \"Expose Surface\" { Server \"veskExposeSurface\" }` is all there is\\.\n(.*\n)?<!-- end nodes -->\n$"
    -P ${CMAKE_SOURCE_DIR}/cmake/check-program.cmake)
  # A page of panel tables with a block for the nodes it has no marker for:
  # every such node gets a section with its table (the Filter, marked, gets
  # none), the table of a node the module lost goes, and no node is missing.
  add_test(NAME docs_panels_writes_missing_sections COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=${CMAKE_SOURCE_DIR}/scripts/guide-panels
    "-DARGS=$<TARGET_FILE:tessaline-host>|${CMAKE_SOURCE_DIR}/tests/fixtures/node-docs/panels.md"
    -DEXPECT_EXIT=0
    "-DEXPECT_OUTPUT=\n<!-- panel-ids veskFilter node -->\n\\| Control \\| Id \\|.*<!-- panels of nodes without a section -->\n\n## Get Integer Comment\n\n<!-- panel-ids veskGetIntegerComment node -->\n\\| Control \\| Id \\| Kind \\| A new one starts with \\|\n.*\n## Boolean Logic\n\n<!-- panel-ids veskBoolLogic node -->\n.*\n\\| \"Operation\" \\| `0x9003` \\| choice \\| .*\n## Expose Surface\n\n<!-- panel-ids veskExposeSurface node -->\nThe panel has no controls besides the logo\\.\n<!-- end panel -->\n(.*\n)?<!-- end panels -->\n$"
    -P ${CMAKE_SOURCE_DIR}/cmake/check-program.cmake)
  add_test(NAME module_data_check_names_the_page COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=${CMAKE_SOURCE_DIR}/scripts/module-data
    "-DARGS=--check|$<TARGET_FILE:tessaline-host>|${CMAKE_SOURCE_DIR}/tests/fixtures/node-docs/module-data.md"
    -DEXPECT_EXIT=1
    "-DEXPECT_ERROR=^module-data: [^\n]*/tests/fixtures/node-docs/module-data\\.md: its sections of nodes without one by hand are stale \\(make guide writes them\\)\n$"
    -P ${CMAKE_SOURCE_DIR}/cmake/check-program.cmake)
endif()
# The release's packages as their users get them. The Linux package alone is
# made here, from this tree: unpacked into an empty folder, the commands of
# its README run as printed. Its notices cover every library the two files
# hold or load, and a notice file that lacks one fails, naming it. (The
# sanitizer builds load their runtimes, which no package ships.)
if(NOT CMAKE_CROSSCOMPILING AND NOT TESSALINE_SANITIZE AND NOT TESSALINE_TSAN)
  add_test(NAME package_readme_runs_as_printed COMMAND bash -c
    "\"$0\" --linux-only \"$1\" \"$2\" >\"$1/package-test.log\" && \"$3\" \"$2/$4\""
    ${CMAKE_SOURCE_DIR}/scripts/release ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/package-test
    ${CMAKE_SOURCE_DIR}/scripts/check-package-readme
    tessaline-${PROJECT_VERSION}-linux-x86_64.tar.gz)
  set_tests_properties(package_readme_runs_as_printed PROPERTIES TIMEOUT 600)
  add_test(NAME notices_cover_linux_files COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-notices
    ${CMAKE_SOURCE_DIR}/packaging/linux/THIRD-PARTY-NOTICES
    $<TARGET_FILE:tessaline> $<TARGET_FILE:tessaline-host>)
  add_test(NAME notices_name_missing_section COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=${CMAKE_SOURCE_DIR}/scripts/check-notices
    "-DARGS=${CMAKE_SOURCE_DIR}/tests/fixtures/notices/without-jemalloc|$<TARGET_FILE:tessaline-host>"
    -DEXPECT_EXIT=1
    "-DEXPECT_ERROR=^check-notices: [^\n]*without-jemalloc has no section \"== jemalloc ==\", which tessaline-host need\\(s\\)\n$"
    -P ${CMAKE_SOURCE_DIR}/cmake/check-program.cmake)
  add_test(NAME notices_missing_file COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=${CMAKE_SOURCE_DIR}/scripts/check-notices
    "-DARGS=${CMAKE_BINARY_DIR}/no-such-notices|$<TARGET_FILE:tessaline-host>"
    -DEXPECT_EXIT=1
    "-DEXPECT_ERROR=^check-notices: [^\n]*no-such-notices: no such file \\(each package carries THIRD-PARTY-NOTICES\\)\n$"
    -P ${CMAKE_SOURCE_DIR}/cmake/check-program.cmake)
endif()
add_test(NAME html_links_check_names_faults COMMAND ${CMAKE_COMMAND}
  -DPROGRAM=${CMAKE_SOURCE_DIR}/scripts/check-html-links
  -DARGS=${CMAKE_SOURCE_DIR}/tests/fixtures/links/page.html -DEXPECT_EXIT=1
  "-DEXPECT_ERROR=^[^\n]*page.html: link \"#nowhere\": no element with the id \"nowhere\"\n[^\n]*page.html: link \"missing.png\": no such file\n[^\n]*page.html: link \"other.html#gone\": no element with the id \"gone\"\n[^\n]*page.html: link \"https://example.org/\": points outside the download\ncheck-html-links: 4 link\\(s\\) do not resolve\n$"
  -P ${CMAKE_SOURCE_DIR}/cmake/check-program.cmake)
