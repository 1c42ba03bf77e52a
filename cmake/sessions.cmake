# Live sessions (docs/sessions.md): the example scripts played on the
# selective showcase, each in a folder of its own, and the mistakes a script
# can hold, each one line on stderr, exit 1 and nothing written.
set(session_scripts ${CMAKE_SOURCE_DIR}/examples/session-scripts)
set(session_runs ${CMAKE_BINARY_DIR}/sessions)
set(selective ${CMAKE_SOURCE_DIR}/examples/selective.scene)

# The Filter picks Jar_1 and Jar_2; Jar_1 goes, every later object is
# renumbered, and the Filter still selects Jar_2.
tessaline_cli_test(host_cli_live_item_list EXIT 0
  FRESH ${session_runs}/item_list
  ARGS session ${selective} --script ${session_scripts}/item-list.session
       --out ${session_runs}/item_list --size 64x48 --trace
  OUTPUT "callback useItems veskFilter \"Picked\": 4, 5\n.*callback changeID veskFilter \"Picked\": 4 -> 0 \\(deleted\\), 5 -> 21, 6 -> 22,[^\n]*\nids: 4 -> deleted 5 -> 21 .*\"Selects\"  sInfo  string = \"1 of 15 objects: Jar_2\""
  FILES ${session_runs}/item_list/item-list-before.png ${session_runs}/item_list/item-list-after.png
  IN_FILE "${session_runs}/item_list/item-list.txt|Filter \"Picked\": yes - Item List: \"Jar_2\" is entry 2 of the item list")

# The pasted copy keeps the pattern it was copied with while the original
# is edited and renamed.
tessaline_cli_test(host_cli_live_copy_paste EXIT 0
  FRESH ${session_runs}/copy_paste
  ARGS session ${selective} --script ${session_scripts}/copy-paste.session
       --out ${session_runs}/copy_paste --size 64x48
  OUTPUT "pasted node \"Glassy copy\"\n.*0x9004  \"Filter\"  string  string = \"glass_\\*\\|metal_\\*\""
  FILES ${session_runs}/copy_paste/copy-paste.png
  IN_FILE "${session_runs}/copy_paste/copy-paste.scene|Node \"Woody\" {\n        Server \"veskFilter\"\n        Data {\n          PassThrough u8:0\n          LogicOperation 0\n          Invert u8:0\n          FilterType 1\n          Filter {\n            FilterString \"wood_\\*\"")

tessaline_cli_test(host_cli_live_live_edits EXIT 0
  FRESH ${session_runs}/live_edits
  ARGS session ${selective} --script ${session_scripts}/live-edits.session
       --out ${session_runs}/live_edits --size 64x48
  OUTPUT "> delete Lamp_Rig\nids: 21 -> deleted 23 -> 25 24 -> 26\n.*reloaded [^\n]*live-edits.scene\n"
  FILES ${session_runs}/live_edits/live-edits-1.png ${session_runs}/live_edits/live-edits-3.png
  IN_FILE "${session_runs}/live_edits/live-edits.scene|Object \"Jar six\"")

# A script that renders to before.png, then holds a mistake: LINES are the
# rest of the script; the error names the line. Nothing is written.
function(session_mistake name lines error)
  set(folder ${session_runs}/${name})
  set(script ${CMAKE_BINARY_DIR}/session-scripts/${name}.session)
  file(WRITE ${script} "render before.png\n${lines}\n")
  tessaline_cli_test(host_cli_live_${name} EXIT 1
    FRESH ${folder}
    ARGS session ${selective} --script ${script} --out ${folder} --size 16x12
    ERROR "^tessaline-host: [^\n]*${name}.session:${error}\n$"
    ABSENT ${folder}/before.png)
endfunction()

# Found when the line runs: the picture rendered before it is not written.
function(session_stop name lines error)
  session_mistake(${name} "${lines}"
    "${error}; the session stopped \\(nothing written: [^\n]*before.png\\)")
endfunction()

session_stop(no_such_item "delete Jar_9" "2: the scene has no item \"Jar_9\"")
session_stop(only_camera "delete Camera"
  "2: \"Camera\" is the scene's only camera, which the application keeps")
session_stop(under_own_child "reparent Shelf_Rig under Jar_1"
  "2: \"Jar_1\" is below \"Shelf_Rig\": an item cannot go under its own child")
session_stop(name_taken "rename Jar_1 Jar_2" "2: an item named \"Jar_2\" exists already")
session_stop(cycle "connect global Where Out Tinted A"
  "2: editor \"tessaline: Global Surface Override\": cannot connect Where.Out \\(colour\\) to Tinted.A \\(colour\\): it would close a cycle")
session_stop(mismatched_types "node add global MaterialMaker Paint\nconnect global Paint Material Where Blend"
  "3: editor [^\n]*: cannot connect Paint.Material \\(material\\) to Where.Blend \\(scalar\\)[^\n]*")
session_stop(nothing_copied "node paste global" "2: nothing was copied to paste")
session_stop(no_such_surface "shader attach Objects/Jar.lwo Nope"
  "2: object file \"Objects/Jar.lwo\" has no surface \"Nope\"")
session_stop(no_such_node "panel global Nope"
  "2: editor \"tessaline: Global Surface Override\" has no node \"Nope\"")
session_stop(no_such_graph "node add surface Objects/Nope.lwo Rubber veskFilter"
  "2: the scene has no object file \"Objects/Nope.lwo\"")
session_stop(no_such_server "node add global veskNothing"
  "2: [^\n]*no loaded module offers the node \"veskNothing\"[^\n]*")
session_stop(node_name_taken "node rename global Glassy \"On the shelf\""
  "2: [^\n]*a node named \"On the shelf\" exists")
session_stop(surface_name_taken "surface rename Objects/Jar.lwo Glass_Jar Metal_Lid"
  "2: object file \"Objects/Jar.lwo\" already has a surface \"Metal_Lid\"")
session_stop(no_master "master remove\nnode add global veskFilter"
  "3: there is no global graph \\(the scene has no veskTessaline master\\)")
# Known before anything runs: nothing is rendered either.
session_mistake(set_without_panel "set 0x9000=1" "2: no panel is open \\(open one with \"panel\" first\\)")
session_mistake(bad_words "add thing X" "2: \"thing\": expected one of object, null, light")
session_mistake(unclosed_quote "rename \"Jar_1 Jar" "2: a quoted name is not closed")
session_mistake(no_such_verb "teleport Jar_1" "2: \"teleport\" is not an action \\(expected [^\n]*\\)")
session_mistake(no_folder "render nowhere/x.png" "2: [^\n]*nowhere/x.png: there is no folder [^\n]*nowhere")
