# Renders each scene twice, as the application's workstation and as one of
# its network render nodes (--render-node: no interface services for the
# module), and checks that the two images are the same, byte for byte. Run
# with cmake -P and:
#   PROGRAM   tessaline-host
#   EMULATOR  optional; runs the program (wine for a cross build)
#   SCENES    scene files separated by "|"
#   OUT       folder for the images
string(REPLACE "|" ";" scenes "${SCENES}")
file(MAKE_DIRECTORY "${OUT}")
foreach(scene ${scenes})
  get_filename_component(name "${scene}" NAME_WE)
  foreach(mode workstation node)
    set(image "${OUT}/${name}-${mode}.png")
    file(REMOVE "${image}")
    set(extra)
    if(mode STREQUAL "node")
      set(extra --render-node)
    endif()
    execute_process(COMMAND ${EMULATOR} ${PROGRAM} render ${scene} -o ${image} --size 64x48
                            --samples 2 --threads 2 ${extra}
      RESULT_VARIABLE code_${mode} OUTPUT_VARIABLE output ERROR_VARIABLE error_${mode})
  endforeach()
  # A scene that cannot be rendered (an example without a camera) must fail
  # the same way on both.
  if(NOT code_workstation EQUAL 0 OR NOT code_node EQUAL 0)
    if(NOT code_workstation EQUAL code_node OR NOT error_workstation STREQUAL error_node)
      message(FATAL_ERROR "${scene}: the workstation ended with ${code_workstation}:\n"
        "${error_workstation}the render node with ${code_node}:\n${error_node}")
    endif()
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${name}-workstation.png"
                          "${OUT}/${name}-node.png"
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${scene}: the render node's image differs from the workstation's")
  endif()
endforeach()
