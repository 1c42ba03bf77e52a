# Pictures of node graphs and the report page, as a user makes them.
set(views ${CMAKE_BINARY_DIR}/views)
file(MAKE_DIRECTORY ${views})
set(selective ${CMAKE_SOURCE_DIR}/examples/selective.scene)
set(mistake ${CMAKE_SOURCE_DIR}/tests/fixtures/scenes/misspelt-block.scene)

# The SVG test reads Graphviz's output with expat, which Graphviz brings.
if(TARGET test_view AND NOT WIN32)
  pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
  target_link_libraries(test_view PRIVATE PkgConfig::EXPAT)
endif()

tessaline_cli_test(host_cli_graph_dot EXIT 0
  ARGS graph ${selective} -o ${views}/selective.dot
  OUTPUT "selective.dot: \"tessaline: Global Surface Override\", 11 nodes, 12 links\n$"
  IN_FILE "${views}/selective.dot|<b>Glassy</b><br/><font point-size=\"8\">Filter</font>[^\n]*\n[^\n]*Surface Name &quot;glass_[^\n]*\n[^\n]*Logic[^\n]*\n[^\n]*10 of 24 surfaces")
# A surface's own graph: its root, without what the explain engine says of
# the global graph.
tessaline_cli_test(host_cli_graph_surface_editor EXIT 0
  ARGS graph ${selective} -o ${views}/glass-jar.dot --editor "Glass_Jar (Objects/Jar.lwo)"
  OUTPUT "glass-jar.dot: \"Glass_Jar \\(Objects/Jar.lwo\\)\", 1 nodes, 0 links\n$")
if(NOT WIN32)
  tessaline_cli_test(host_cli_graph_svg EXIT 0
    ARGS graph ${selective} -o ${views}/selective.svg --frame 1
    OUTPUT "selective.svg: \"tessaline: Global Surface Override\", 11 nodes, 12 links\n$"
    IN_FILE "${views}/selective.svg|<svg .*class=\"node\"")
  tessaline_cli_test(host_cli_graph_png EXIT 0
    ARGS graph ${selective} -o ${views}/selective.png
    FILES ${views}/selective.png)
  # Without a font every label would be drawn as empty boxes.
  tessaline_cli_test(host_cli_graph_png_no_fonts EXIT 1
    ARGS graph ${selective} -o ${views}/no-fonts.png
    ERROR "^tessaline-host: [^\n]*no-fonts\\.png: a PNG's labels need a font, and fontconfig finds none on this system \\(on Debian: apt-get install fonts-dejavu-core\\)[^\n]*\n$"
    ABSENT ${views}/no-fonts.png)
  set_tests_properties(host_cli_graph_png_no_fonts PROPERTIES
    ENVIRONMENT FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/tests/fixtures/fonts/none.conf)
  tessaline_cli_test(host_cli_graph_svg_no_fonts EXIT 0
    ARGS graph ${selective} -o ${views}/no-fonts.svg
    FILES ${views}/no-fonts.svg)
  set_tests_properties(host_cli_graph_svg_no_fonts PROPERTIES
    ENVIRONMENT FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/tests/fixtures/fonts/none.conf)
else()
  tessaline_cli_test(host_cli_graph_svg_needs_graphviz EXIT 1
    ARGS graph ${selective} -o ${views}/absent.svg
    ERROR "^tessaline-host: [^\n]*absent\\.svg: drawing a graph needs the Graphviz library, which this build of tessaline-host lacks; write a \\.dot file and draw it with Graphviz's dot\n$"
    ABSENT ${views}/absent.svg)
endif()

# Each wrong input: one line, exit 1, nothing written.
tessaline_cli_test(host_cli_graph_unknown_editor EXIT 1
  ARGS graph ${selective} -o ${views}/unknown-editor.dot --editor Nope
  ERROR "^tessaline-host: --editor \"Nope\": the scene has no node editor of that title \\(it has \"tessaline: Global Surface Override\", \"Floor_Tiles \\(Objects/Floor.lwo\\)\", [^\n]*\\)\n$"
  ABSENT ${views}/unknown-editor.dot)
tessaline_cli_test(host_cli_graph_no_graph EXIT 1
  ARGS graph ${CMAKE_SOURCE_DIR}/examples/import.scene -o ${views}/no-graph.dot
  ERROR "^tessaline-host: [^\n]*import\\.scene: the scene has no global node graph to draw \\(it holds no veskTessaline master\\); --editor names a surface's graph\n$"
  ABSENT ${views}/no-graph.dot)
tessaline_cli_test(host_cli_graph_unwritable EXIT 1
  ARGS graph ${selective} -o ${views}/no-such-folder/graph.dot
  ERROR "^tessaline-host: [^\n]*graph\\.dot: cannot write the file: there is no folder [^\n]*no-such-folder\n$"
  ABSENT ${views}/no-such-folder/graph.dot)
tessaline_cli_test(host_cli_graph_output_is_folder EXIT 1
  ARGS graph ${selective} -o ${views}
  ERROR "^tessaline-host: [^\n]*views: a graph picture is a \\.svg, \\.png or \\.dot file\n$")
tessaline_cli_test(host_cli_graph_unknown_format EXIT 1
  ARGS graph ${selective} -o ${views}/graph.jpg
  ERROR "^tessaline-host: [^\n]*graph\\.jpg: a graph picture is a \\.svg, \\.png or \\.dot file \\(not \\.jpg\\)\n$"
  ABSENT ${views}/graph.jpg)
tessaline_cli_test(host_cli_graph_scene_mistake EXIT 1
  ARGS graph ${mistake} -o ${views}/mistake.dot
  ERROR "^tessaline-host: [^\n]*misspelt-block\\.scene:10: block FiltrType is not read[^\n]*\n$"
  ABSENT ${views}/mistake.dot)
tessaline_cli_test(host_cli_graph_missing_scene EXIT 1
  ARGS graph ${CMAKE_BINARY_DIR}/no-such.scene -o ${views}/missing.dot
  ERROR "^tessaline-host: [^\n]*no-such\\.scene[^\n]*\n$"
  ABSENT ${views}/missing.dot)

tessaline_cli_test(host_cli_report EXIT 0
  ARGS report ${selective} -o ${views}/selective.html --size 64x48
  OUTPUT "selective.html: frame 0, 64x48, 3 selection masks, 1 light group \\(1 not in use\\), compared with the master off\n$"
  IN_FILE "${views}/selective.html|<h2>Selection nodes</h2>\n<h3 id=\"selection-0\">Glassy <span class=\"kind\">Filter</span></h3>")
# The showcase with the master's "Global Shading Enabled" off: the override
# changes nothing, so the page shows the one render and compares none.
file(READ ${selective} shading_off)
string(REPLACE "    Enabled u8:1\n    Nodes" "    Enabled u8:0\n    Nodes" shading_off "${shading_off}")
file(WRITE ${CMAKE_BINARY_DIR}/fixtures/shading-off.scene "${shading_off}")
tessaline_cli_test(host_cli_report_shading_off EXIT 0
  ARGS report ${CMAKE_BINARY_DIR}/fixtures/shading-off.scene -o ${views}/shading-off.html
    --size 16x12 --content ${CMAKE_SOURCE_DIR}/examples
  OUTPUT "shading-off\\.html: frame 0, 16x12, 3 selection masks, 1 light group \\(1 not in use\\)\n$"
  IN_FILE "${views}/shading-off.html|Nothing to compare: [^<]*Global Shading Enabled")
tessaline_cli_test(host_cli_report_scene_mistake EXIT 1
  ARGS report ${mistake} -o ${views}/mistake.html --size 8x6
  ERROR "^tessaline-host: [^\n]*misspelt-block\\.scene:10: block FiltrType is not read[^\n]*\n$"
  ABSENT ${views}/mistake.html)
tessaline_cli_test(host_cli_report_unwritable EXIT 1
  ARGS report ${selective} -o ${views}/no-such-folder/report.html --size 8x6
  ERROR "^tessaline-host: [^\n]*report\\.html: cannot write the file: there is no folder [^\n]*no-such-folder\n$"
  ABSENT ${views}/no-such-folder/report.html)
tessaline_cli_test(host_cli_report_bad_memory_budget EXIT 1
  ARGS report ${selective} -o ${views}/bad-budget.html --size 8x6 --memory-budget 2Q
  ERROR "^tessaline-host: --memory-budget \"2Q\" is not a size[^\n]*\n$"
  ABSENT ${views}/bad-budget.html)
tessaline_cli_test(host_cli_report_bad_size EXIT 1
  ARGS report ${selective} -o ${views}/bad-size.html --size 8by6
  ERROR "^tessaline-host: --size \"8by6\" is not WIDTHxHEIGHT, e.g. 640x480\n$"
  ABSENT ${views}/bad-size.html)
