# Each verb ended on its error paths with a scene that holds a master, shaders
# and module nodes: one line, exit 1, and every instance ended before its
# module was unloaded (the sanitizer build runs these too). Then the checks a
# verb makes before it acts: folders, and where a converted scene lands.
set(lifetime_scene ${CMAKE_SOURCE_DIR}/tests/fixtures/scenes/lifetime.scene)
set(endings ${CMAKE_BINARY_DIR}/verb-endings)
file(MAKE_DIRECTORY ${endings}/panel ${endings}/generic ${endings}/elsewhere/deeper)

tessaline_cli_test(host_cli_ending_panel_unknown_control EXIT 1
  ARGS panel veskTessaline --scene ${lifetime_scene} --settings ${endings}/panel
       --set 0x999=1
  ERROR "^tessaline-host: --set 0x999=1: the panel has no control 0x999\n$")
tessaline_cli_test(host_cli_ending_panel_entry_past_the_menu EXIT 1
  ARGS panel veskTessaline --scene ${lifetime_scene} --settings ${endings}/panel
       --pick 0x805=99
  ERROR "^tessaline-host: --pick 0x805=99: [^\n]* has no entry 99 \\([0-9]+ entries\\); the session stopped \\(nothing was written or deleted\\)\n$")
tessaline_cli_test(host_cli_ending_generic_unknown_control EXIT 1
  ARGS generic veskTessaline --scene ${lifetime_scene} --settings ${endings}/generic
       --set 0x999=1
  ERROR "^tessaline-host: --set 0x999=1: the panel has no control 0x999\n$")
tessaline_cli_test(host_cli_ending_render_unknown_aov EXIT 1
  ARGS render ${lifetime_scene} -o ${endings}/render.png --size 8x6 --aov Nope
  ERROR "^tessaline-host: --aov \"Nope\": the global graph has no node \"Nope\"[^\n]*\n$")
tessaline_cli_test(host_cli_ending_render_scene_mistake EXIT 1
  ARGS render ${CMAKE_SOURCE_DIR}/tests/fixtures/scenes/misspelt-block.scene --size 8x6
       -o ${endings}/mistake.png
  ERROR "^tessaline-host: [^\n]*misspelt-block\\.scene:10: block FiltrType[^\n]*\n$")
tessaline_cli_test(host_cli_ending_explain_scene_mistake EXIT 1
  ARGS explain ${CMAKE_SOURCE_DIR}/tests/fixtures/scenes/misspelt-block.scene
  ERROR "^tessaline-host: [^\n]*misspelt-block\\.scene:10: block FiltrType[^\n]*\n$")
tessaline_cli_test(host_cli_ending_convert_unwritable EXIT 1
  ARGS convert ${lifetime_scene} ${endings}/no-such-folder/out.scene
  ERROR "^tessaline-host: [^\n]*no-such-folder/out.scene: cannot write the scene: there is no folder [^\n]*no-such-folder\n$")
tessaline_cli_test(host_cli_ending_template_unknown_server EXIT 1
  ARGS template veskNope
  ERROR "^tessaline-host: no loaded module offers [^\n]*veskNope\n$")

# Folders the user names: Content and Install must be there; a Settings
# folder may follow (the module makes it when it saves there).
foreach(verb_args "render;${lifetime_scene};--size;8x6;-o;${endings}/folders.png"
                  "panel;veskBoolLogic" "explain;${lifetime_scene}"
                  "convert;${lifetime_scene};${endings}/folders.scene")
  list(GET verb_args 0 verb)
  foreach(folder content install)
    tessaline_cli_test(host_cli_missing_${folder}_${verb} EXIT 1
      ARGS ${verb_args} --${folder} ${endings}/no-such-${folder}
      ERROR "^tessaline-host: --${folder} [^\n]*no-such-${folder}: there is no such folder\n$")
  endforeach()
endforeach()
tessaline_cli_test(host_cli_content_is_a_file EXIT 1
  ARGS panel veskBoolLogic --content ${lifetime_scene}
  ERROR "^tessaline-host: --content [^\n]*lifetime.scene: is a file, not a folder\n$")
tessaline_cli_test(host_cli_settings_to_come EXIT 0
  ARGS panel veskBoolLogic --settings ${endings}/settings-to-come
  ERROR "^tessaline-host: warning: --settings [^\n]*settings-to-come: there is no such folder yet; it is made when something is saved there\n$")

# A scene converted into another folder loads from there: its relative OBJ
# paths are rebased onto the new file's folder.
tessaline_cli_test(host_cli_convert_elsewhere EXIT 0
  ARGS convert ${CMAKE_SOURCE_DIR}/examples/import.scene ${endings}/elsewhere/deeper/import.scene
  IN_FILE "${endings}/elsewhere/deeper/import.scene|Obj \"[^\"]*examples/objects/blocks.obj\"")
set_tests_properties(host_cli_convert_elsewhere PROPERTIES FIXTURES_SETUP converted_elsewhere)
tessaline_cli_test(host_cli_load_converted_elsewhere EXIT 0
  ARGS convert ${endings}/elsewhere/deeper/import.scene ${endings}/elsewhere/again.scene
  ERROR "^$")
set_tests_properties(host_cli_load_converted_elsewhere PROPERTIES FIXTURES_REQUIRED converted_elsewhere)

# Progress bars only on a terminal: a render whose stderr is a file prints
# none, even when it runs long enough for one; --progress asks for it.
tessaline_cli_test(host_cli_render_no_bar_in_logs EXIT 0
  ARGS render ${CMAKE_SOURCE_DIR}/examples/showcase.scene --size 120x90
       -o ${endings}/no-bar.png
  ERROR "^$")
