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
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" files "${EXPECT_FILES}")
if(files)
  file(REMOVE ${files})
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
if(problems)
  string(REPLACE ";" "\n  " problems "${problems}")
  message(FATAL_ERROR "${PROGRAM} ${args}:\n  ${problems}\n--- stdout\n${output}--- stderr\n${error}")
endif()
