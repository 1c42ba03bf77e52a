# Renders one scene under several settings that must not change the picture
# (thread count, host version) and checks that every file is the same, byte
# for byte, as the first. Run with cmake -P and:
#   PROGRAM   tessaline-host
#   EMULATOR  optional; runs the program (wine for a cross build)
#   SCENE     the scene file
#   OUT       folder for the images
set(settings
  "threads-1|--threads|1"
  "threads-2|--threads|2"
  "host-9.3|--host-version|9.3|--threads|2"
  "host-9.5|--host-version|9.5|--threads|2"
  "host-9.6|--host-version|9.6|--threads|2"
  "host-10|--host-version|10.0|--threads|2")
file(MAKE_DIRECTORY "${OUT}")
set(first)
foreach(setting ${settings})
  string(REPLACE "|" ";" args "${setting}")
  list(POP_FRONT args name)
  set(image "${OUT}/${name}.png")
  file(REMOVE "${image}")
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} render ${SCENE} -o ${image} --size 96x72
                          --samples 2 ${args}
    RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "render with ${args} failed (${code}):\n${output}${error}")
  endif()
  if(NOT first)
    set(first "${image}")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${first}" "${image}"
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${image} differs from ${first}")
  endif()
endforeach()
