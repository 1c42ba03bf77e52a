# Runs a program and checks its exit code and output, for tests of a
# command-line program. Run with cmake -P and:
#   PROGRAM        the program
#   EMULATOR       optional; runs the program (wine for a cross build)
#   ARGS           arguments separated by "|"
#   EXPECT_EXIT    the exit code wanted
#   EXPECT_OUTPUT  optional regular expression that stdout must match
#   EXPECT_ERROR   optional regular expression that stderr must match
#   EXPECT_FILES   optional files separated by "|" that the run must write
#                  (removed before it runs)
#   FRESH          optional folder emptied before the run
#   EXPECT_IN_FILE optional "FILE|REGEX": a file the run leaves, and what it
#                  must hold
#   EXPECT_NO_FILES optional files separated by "|" that the run must not
#                  leave behind (removed before it runs)
string(REPLACE "|" ";" args "${ARGS}")
if(FRESH)
  file(REMOVE_RECURSE "${FRESH}")
  file(MAKE_DIRECTORY "${FRESH}")
endif()
string(REPLACE "|" ";" files "${EXPECT_FILES}")
if(files)
  file(REMOVE ${files})
endif()
string(REPLACE "|" ";" absent "${EXPECT_NO_FILES}")
if(absent)
  file(REMOVE ${absent})
endif()
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${args}
  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE error)
set(problems)
if(NOT "${code}" STREQUAL "${EXPECT_EXIT}")
  list(APPEND problems "exit code ${code}, expected ${EXPECT_EXIT}")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT output MATCHES "${EXPECT_OUTPUT}")
  list(APPEND problems "stdout does not match '${EXPECT_OUTPUT}'")
endif()
if(DEFINED EXPECT_ERROR AND NOT error MATCHES "${EXPECT_ERROR}")
  list(APPEND problems "stderr does not match '${EXPECT_ERROR}'")
endif()
foreach(written ${files})
  if(NOT EXISTS "${written}")
    list(APPEND problems "${written} was not written")
  endif()
endforeach()
foreach(left ${absent})
  if(EXISTS "${left}")
    list(APPEND problems "${left} was left behind")
  endif()
endforeach()
if(EXPECT_IN_FILE)
  string(REPLACE "|" ";" in_file "${EXPECT_IN_FILE}")
  list(GET in_file 0 in_file_path)
  list(GET in_file 1 in_file_regex)
  if(NOT EXISTS "${in_file_path}")
    list(APPEND problems "${in_file_path} was not written")
  else()
    file(READ "${in_file_path}" in_file_text)
    if(NOT in_file_text MATCHES "${in_file_regex}")
      list(APPEND problems "${in_file_path} does not match '${in_file_regex}'")
    endif()
  endif()
endif()
if(problems)
  string(REPLACE ";" "\n  " problems "${problems}")
  message(FATAL_ERROR "${PROGRAM} ${args}:\n  ${problems}\n--- stdout\n${output}--- stderr\n${error}")
endif()
