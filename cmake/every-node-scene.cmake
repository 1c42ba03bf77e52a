# The scene that holds every node of the module, which the session, render
# node, thread and fuzzing checks use: the hand-written base of
# tests/fixtures/scenes/every-node.scene, with its chosen settings and
# links, plus a node with its default data for every node server of the
# built module that the base lacks. So a new node is tried by all of those
# checks without an edit of the base; a module whose nodes the base holds
# gets the base unchanged.
set(TESSALINE_EVERY_NODE_SCENE ${CMAKE_BINARY_DIR}/fixtures/every-node.scene)
add_custom_command(OUTPUT ${TESSALINE_EVERY_NODE_SCENE}
  COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=$<TARGET_FILE:tessaline-host> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
    -DBASE=${CMAKE_SOURCE_DIR}/tests/fixtures/scenes/every-node.scene
    -DOUT=${TESSALINE_EVERY_NODE_SCENE} -DWORK=${CMAKE_BINARY_DIR}/fixtures/work
    -P ${CMAKE_SOURCE_DIR}/cmake/derive-every-node-scene.cmake
  DEPENDS tessaline tessaline-host $<TARGET_FILE:tessaline>
    ${CMAKE_SOURCE_DIR}/tests/fixtures/scenes/every-node.scene
    ${CMAKE_SOURCE_DIR}/cmake/derive-every-node-scene.cmake
  COMMENT "Deriving the every-node scene from the module"
  VERBATIM)
add_custom_target(every_node_scene ALL DEPENDS ${TESSALINE_EVERY_NODE_SCENE})
