# What a new instance of each of the module's node servers saves, through the
# module's own save: `template NAME` for every NodeHandler that `servers`
# lists, so that a new node is tried without being named here. Run with
# cmake -P and:
#   PROGRAM   tessaline-host
#   EMULATOR  optional; runs the program (wine for a cross build)
execute_process(COMMAND ${EMULATOR} ${PROGRAM} servers
  RESULT_VARIABLE code OUTPUT_VARIABLE listing ERROR_VARIABLE error)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "servers ended with ${code}:\n${error}")
endif()
string(REGEX MATCHALL "\n *[0-9]+  NodeHandler +[A-Za-z0-9_]+" rows "${listing}")
set(count 0)
foreach(row ${rows})
  string(REGEX REPLACE ".*NodeHandler +" "" server "${row}")
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} template ${server}
    RESULT_VARIABLE code OUTPUT_VARIABLE saved ERROR_VARIABLE error)
  # Under wine the lines may end in CR LF.
  string(REPLACE "\r\n" "\n" saved "${saved}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "template ${server} ended with ${code}:\n${error}")
  endif()
  if(NOT saved MATCHES "^Node \"[^\"]+\" {\n  Server \"${server}\"\n  Data")
    message(FATAL_ERROR "template ${server} printed no node of that server:\n${saved}")
  endif()
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "servers listed no NodeHandler:\n${listing}")
endif()
message(STATUS "${count} node servers save a template")
