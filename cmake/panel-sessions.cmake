# Panel sessions played by a scripted user, from the command line and from
# the example scripts of docs/scripting-panels.md. Each runs in folders of
# its own (emptied first) for the host's Content and Settings, so nothing of
# the user's own presets takes part.
set(scripts ${CMAKE_SOURCE_DIR}/examples/panel-scripts)
set(sessions ${CMAKE_BINARY_DIR}/panel-sessions)
set(fixtures ${CMAKE_SOURCE_DIR}/tests/fixtures/panel-sessions)

function(panel_session name)
  set(folder ${sessions}/${name})
  tessaline_cli_test(${name} FRESH ${folder} ${ARGN})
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

# A damaged preset applies nothing; the host's reader names the line.
panel_session(host_cli_session_damaged_preset EXIT 0
  ARGS panel veskTessaline --content ${sessions}/host_cli_session_damaged_preset
       --settings ${sessions}/host_cli_session_damaged_preset --pick 0x805=3
       --file ${fixtures}/damaged-preset.cfg
  OUTPUT "0x801  \"Global Shading Enabled\"  iBoolean  integer = 1\n.*error: Error loading Preset: the file is damaged in its \"Preset\" block, nothing was loaded \\| [^\n]*damaged-preset.cfg\nfiles:\n  read [^\n]*damaged-preset.cfg  -> [^\n]*damaged-preset.cfg:12: expected '}' to close block 'Preset' opened on line 3")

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
