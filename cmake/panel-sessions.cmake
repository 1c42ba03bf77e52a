# Panel sessions played by a scripted user, from the command line and from
# the example scripts of docs/scripting-panels.md. Each runs in folders of
# its own (emptied first: NAME, NAME/content and NAME/settings) for the
# host's Content and Settings, so nothing of the user's own presets takes
# part.
set(scripts ${CMAKE_SOURCE_DIR}/examples/panel-scripts)
set(sessions ${CMAKE_BINARY_DIR}/panel-sessions)
set(fixtures ${CMAKE_SOURCE_DIR}/tests/fixtures/panel-sessions)

function(panel_session name)
  set(folder ${sessions}/${name})
  # ARGN would split "--dialog" "row 2; ok" at its ";": forwarded one by one.
  set(forwarded)
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE 1 ${last})
    string(REPLACE ";" "\\;" argument "${ARGV${i}}")
    list(APPEND forwarded "${argument}")
  endforeach()
  tessaline_cli_test(${name} FRESH ${folder} ${folder}/content ${folder}/settings ${forwarded})
endfunction()

# Save as Preset with an answered form, then Delete Preset with a form and a
# question; the file is written, then gone.
panel_session(host_cli_session_presets EXIT 0
  ARGS panel veskTessaline --content ${sessions}/host_cli_session_presets/content
       --settings ${sessions}/host_cli_session_presets/settings
       --script ${scripts}/presets.script
  OUTPUT "> pick 0x805=1\ninfo: Preset saved: Studio Look\n> pick 0x805=3\nyesNo: Delete Preset \\| Are you sure you want to delete the preset\\? \\| \\[User\\][^\n]*Studio Look -> 1\nfiles:\n  wrote [^\n]*Studio Look.cfg  -> deleted since\n")

# The alert level is set in its turn; an unanswered form is
# shown and cancelled.
panel_session(host_cli_session_unanswered_form EXIT 0
  ARGS panel veskTessaline --content ${sessions}/host_cli_session_unanswered_form/content
       --settings ${sessions}/host_cli_session_unanswered_form/settings
       --alert expert --pick 0x805=1
  OUTPUT "> alert expert\n> pick 0x805=1\nunanswered form \"Save Preset\", cancelled:\nXPanel #2 \\(form\\)\n  0x800  \"Preset\"  sPresetText  string = \"none\"")

# Save Settings to File and Load Settings from File, answered with paths.
panel_session(host_cli_session_settings_file EXIT 0
  ARGS panel veskTessaline --content ${sessions}/host_cli_session_settings_file
       --settings ${sessions}/host_cli_session_settings_file
       --script ${scripts}/settings-file.script
       --file ${sessions}/host_cli_session_settings_file/look.cfg
       --file ${sessions}/host_cli_session_settings_file/look.cfg
  OUTPUT "info: Saved Preset As: [^\n]*look.cfg\n> pick 0x805=3\ninfo: Loaded Preset: [^\n]*look.cfg\n"
  IN_FILE "${sessions}/host_cli_session_settings_file/look.cfg|Preset {\n  Version i16:1\n  Enabled u8:1")

# An unanswered file request is shown and cancelled: nothing is loaded.
panel_session(host_cli_session_unanswered_file EXIT 0
  ARGS panel veskTessaline --content ${sessions}/host_cli_session_unanswered_file
       --settings ${sessions}/host_cli_session_unanswered_file --pick 0x805=3
  OUTPUT "unanswered file request, cancelled: \"Load Settings\" \\(load, \"Settings\\|\\*.cfg\"\\)\n")

# A damaged preset applies nothing; the host's reader names the line, and
# the error the module reported fails the session.
panel_session(host_cli_session_damaged_preset EXIT 1
  ARGS panel veskTessaline --content ${sessions}/host_cli_session_damaged_preset
       --settings ${sessions}/host_cli_session_damaged_preset --pick 0x805=3
       --file ${fixtures}/damaged-preset.cfg
  OUTPUT "0x801  \"Global Shading Enabled\"  iBoolean  integer = 1\n.*error: Error loading Preset: the file is damaged in its \"Preset\" block, nothing was loaded \\| [^\n]*damaged-preset.cfg\nfiles:\n  read [^\n]*damaged-preset.cfg  -> [^\n]*damaged-preset.cfg:12: expected '}' to close block 'Preset' opened on line 3"
  ERROR "^tessaline-host: the module reported an error: Error loading Preset: the file is damaged in its \"Preset\" block, nothing was loaded \\| [^\n]*damaged-preset.cfg\n$")

# Scene editing on a scene: the commands the module issues, and the saved
# scene with the shader on every surface.
panel_session(host_cli_session_scene_editing EXIT 0
  ARGS panel veskTessaline --scene ${CMAKE_SOURCE_DIR}/examples/simple.scene
       --settings ${sessions}/host_cli_session_scene_editing
       --script ${scripts}/scene-editing.script
       --save ${sessions}/host_cli_session_scene_editing/edited.scene
  OUTPUT "commands:\n  StatusMsg Applying veskTessaline to [^\n]*\n  Surf_SetSurf \"[^\"]+\" \"[^\"]+\"\n  Surf_RemShader veskTessaline\n  Surf_AddShader veskTessaline\n.*saved [^\n]*edited.scene\n"
  IN_FILE "${sessions}/host_cli_session_scene_editing/edited.scene|Shader \"veskTessaline\"")

# The name picker of a Filter node: a row, then Append.
panel_session(host_cli_session_pick_append EXIT 0
  ARGS panel veskFilter --scene ${CMAKE_SOURCE_DIR}/examples/showcase.scene
       --settings ${sessions}/host_cli_session_pick_append
       --script ${scripts}/filter-pick.script
  OUTPUT "0x9004  \"Filter\"  string  string = \"metal\\*\\|Wood\"")

# Replace instead.
panel_session(host_cli_session_pick_replace EXIT 0
  ARGS panel veskFilter --scene ${CMAKE_SOURCE_DIR}/examples/showcase.scene
       --settings ${sessions}/host_cli_session_pick_replace
       --script ${fixtures}/pick-replace.script
  OUTPUT "0x9004  \"Filter\"  string  string = \"Brass\"")

# The item list dialog: clicks with Ctrl, Select, and the dialog's Ok.
panel_session(host_cli_session_item_list EXIT 0
  ARGS panel veskFilter --scene ${CMAKE_SOURCE_DIR}/examples/showcase.scene
       --settings ${sessions}/host_cli_session_item_list
       --script ${scripts}/item-list.script
  OUTPUT "Panel #1 \"Select Items\" \\(opened 1 time, last closed: closed by the module\\)\n  ListBoxControl  \"Unselected\"  [^ ]+  \"Floor\" \\| \"Glass\" \\| \"Stand\"\n.*  ListBoxControl  \"Selected\"  [^ ]+  \"Ball\" \\| \"Rig\"\n")

# The settings command on a scene without the master: it adds one and opens
# its panel.
panel_session(host_cli_session_settings_command EXIT 0
  ARGS generic veskTessaline --scene ${fixtures}/no-master.scene
       --settings ${sessions}/host_cli_session_settings_command
  OUTPUT "^veskTessaline \\(LayoutGeneric\\)\npanel:\nXPanel #1 \\(view\\)\n.*commands:\n  ApplyServer MasterHandler veskTessaline\n  EditServer MasterHandler 1\n")

# The About panel, drawn with its logo.
panel_session(host_cli_session_draw_about EXIT 0
  ARGS panel veskBoolLogic --click 0x9005 --dialog close
       --settings ${sessions}/host_cli_session_draw_about
       --draw ${sessions}/host_cli_session_draw_about/about.png
  OUTPUT "Panel #1 \"About tessaline\".*drew [^\n]*about.png\n"
  FILES ${sessions}/host_cli_session_draw_about/about.png)

# A master that is also a shader: --class opens the shader's panel.
panel_session(host_cli_session_class_shader EXIT 0
  ARGS panel veskTessaline --class shader --settings ${sessions}/host_cli_session_class_shader
  OUTPUT "^veskTessaline \\(ShaderHandler\\)\n")

# Malformed answers are refused before anything runs, naming where.
panel_session(host_cli_session_bad_dialog EXIT 1
  ARGS panel veskBoolLogic --dialog "row x" --settings ${sessions}/host_cli_session_bad_dialog
  ERROR "^tessaline-host: --dialog row x: \"x\" is not a row number \\(from 0\\)")
panel_session(host_cli_session_bad_script_line EXIT 1
  ARGS panel veskBoolLogic --script ${fixtures}/damaged-preset.cfg
       --settings ${sessions}/host_cli_session_bad_script_line
  ERROR "damaged-preset.cfg:1: \"version\" is not an action")

# Everything a session can know is checked before its first action: the
# third line names a control the panel lacks, so the first two write nothing.
panel_session(host_cli_session_checked_first EXIT 1
  ARGS panel veskTessaline --content ${sessions}/host_cli_session_checked_first
       --settings ${sessions}/host_cli_session_checked_first
       --script ${fixtures}/third-line.script
  ERROR "^tessaline-host: [^\n]*third-line.script:5: the panel has no control 0x899\n$"
  ABSENT "${sessions}/host_cli_session_checked_first/SimplePresets/MasterHandler/tessaline/Studio Look.cfg")
foreach(answer "--answer;maybe" "--form;0x800" "--dialog;row x" "--alert;novice")
  list(GET answer 0 option)
  string(REGEX REPLACE "[^a-z]" "" name "${option}")
  panel_session(host_cli_session_bad_answer_${name} EXIT 1
    ARGS panel veskTessaline --scene ${CMAKE_SOURCE_DIR}/tests/fixtures/scenes/lifetime.scene
         --settings ${sessions}/host_cli_session_bad_answer_${name} ${answer}
    ERROR "^tessaline-host: ${option} [^\n]*: [^\n]*\n$")
endforeach()
panel_session(host_cli_session_generic_bad_form EXIT 1
  ARGS generic veskTessaline --scene ${CMAKE_SOURCE_DIR}/tests/fixtures/scenes/lifetime.scene
       --settings ${sessions}/host_cli_session_generic_bad_form --form 0x800
  ERROR "^tessaline-host: --form 0x800: \"0x800\": expected ID=VALUE, ok or cancel\n$")

# What can be known only when it happens stops the session at once: a form
# answer naming a choice the list lacks, after a preset was written.
panel_session(host_cli_session_missing_choice EXIT 1
  ARGS panel veskTessaline --content ${sessions}/host_cli_session_missing_choice
       --settings ${sessions}/host_cli_session_missing_choice
       --script ${fixtures}/missing-choice.script
  ERROR "^tessaline-host: [^\n]*missing-choice.script:7: \"Nowhere\" for 0x801: expected an integer or one of \"Content\" \"Global\" \"User\"; the session stopped \\(already wrote [^\n]*Look.cfg\\)\n$")
# A dialog step on a row the list lacks.
panel_session(host_cli_session_missing_row EXIT 1
  ARGS panel veskFilter --scene ${CMAKE_SOURCE_DIR}/examples/showcase.scene
       --settings ${sessions}/host_cli_session_missing_row
       --set 0x9000=3 --click 0x9009 --dialog "row 99; press Append"
  ERROR "^tessaline-host: --dialog row 99; press Append: step 1: row 99 of list ListBoxControl #0 does not exist \\([0-9]+ rows\\); the session stopped \\(nothing was written or deleted\\)\n$")
# A typed preset name that fits presets in two locations.
panel_session(host_cli_session_two_locations EXIT 1
  ARGS panel veskTessaline --content ${sessions}/host_cli_session_two_locations/content
       --settings ${sessions}/host_cli_session_two_locations/settings
       --script ${fixtures}/two-locations.script
  ERROR "^tessaline-host: [^\n]*two-locations.script:10: \"Look\" for 0x800 fits 2 entries: \"\\[Content\\]Look\", \"\\[User\\]Look\" \\(expected the whole entry, e.g. \"\\[Content\\]Look\"\\); the session stopped \\(already wrote [^\n]*Look.cfg, [^\n]*Look.cfg\\)\n$")

# An error the module reports fails the session, after its report.
panel_session(host_cli_session_module_error EXIT 1
  ARGS panel veskTessaline --content ${sessions}/host_cli_session_module_error
       --settings ${fixtures}/blocked-settings
       --script ${fixtures}/save-preset.script
  OUTPUT "error: Error saving Preset: the file cannot be written"
  ERROR "^tessaline-host: the module reported an error: Error saving Preset: the file cannot be written \\| [^\n]*Look.cfg\n$")

# Answers nothing asked for are named.
panel_session(host_cli_session_unused_answers EXIT 0
  ARGS panel veskBoolLogic --settings ${sessions}/host_cli_session_unused_answers
       --answer yes --form ok --file cancel
  ERROR "^tessaline-host: warning: --form ok: no form opened for it\ntessaline-host: warning: --answer yes: no question was asked for it\ntessaline-host: warning: --file cancel: no file was requested for it\n$")
