# Writes OUT: the scene BASE with one node, in the master's global graph, for
# every node server that PROGRAM's module lists and BASE holds none of,
# carrying the data a new instance of it saves (`tessaline-host template`).
# The nodes go after the base's own nodes, before its links. OUT keeps its
# bytes when it already holds the result (only its time moves on), so that
# copies made with copy_if_different are not redone.
#   cmake -DPROGRAM=... [-DEMULATOR=...] -DBASE=... -DOUT=... -DWORK=... -P derive-every-node-scene.cmake
foreach(name PROGRAM BASE OUT WORK)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "derive-every-node-scene: ${name} is not given")
  endif()
endforeach()

# The host runs in empty folders of its own, so that no preset of the user's
# changes what a new instance saves.
file(MAKE_DIRECTORY ${WORK}/home)
set(host ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_CONFIG_HOME=${WORK}/home
  ${EMULATOR} ${PROGRAM})
set(folders --settings ${WORK}/home --content ${WORK}/home --install ${WORK}/home)

# Under wine a program now and then ends at once with status 1 and prints
# nothing (see `make windows`): there a failed run is tried once more.
function(run_host out)
  execute_process(COMMAND ${host} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
    ERROR_VARIABLE error)
  if(NOT status EQUAL 0 AND EMULATOR)
    execute_process(COMMAND ${host} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
      ERROR_VARIABLE error)
  endif()
  if(NOT status EQUAL 0)
    string(REPLACE "\n" " " error "${error}")
    message(FATAL_ERROR "derive-every-node-scene: tessaline-host ${ARGN} failed (${status}): ${error}")
  endif()
  string(REPLACE "\r" "" output "${output}")
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

file(READ ${BASE} scene)
string(REPLACE "\r" "" scene "${scene}")
run_host(listing servers)
string(REGEX MATCHALL "\n *[0-9]+ +NodeHandler +[^ \n]+" records "\n${listing}")
if(NOT records)
  message(FATAL_ERROR "derive-every-node-scene: tessaline-host servers lists no node")
endif()

set(added "")
foreach(record IN LISTS records)
  string(REGEX REPLACE ".* " "" server "${record}")
  string(FIND "${scene}" "Server \"${server}\"\n" found)
  if(NOT found EQUAL -1)
    continue()
  endif()
  run_host(template template ${server} --class NodeHandler ${folders})
  string(REGEX REPLACE "\n$" "" template "${template}")
  string(REPLACE "\n" "\n      " template "${template}")
  string(APPEND added "      ${template}\n")
endforeach()

if(NOT added STREQUAL "")
  # After the base's nodes: before the graph's first link, or before the end
  # of the graph when it has none.
  string(FIND "${scene}" "\n    Nodes {\n" nodes)
  if(nodes EQUAL -1)
    message(FATAL_ERROR "derive-every-node-scene: ${BASE} has no \"    Nodes {\" line in its master")
  endif()
  string(SUBSTRING "${scene}" ${nodes} -1 graph)
  string(FIND "${graph}" "\n      Link " at)
  string(FIND "${graph}" "\n    }\n" end)
  if(at EQUAL -1 OR end LESS at)
    set(at ${end})
  endif()
  if(at EQUAL -1)
    message(FATAL_ERROR "derive-every-node-scene: ${BASE}: the master's Nodes block has no end")
  endif()
  math(EXPR at "${nodes} + ${at} + 1")
  string(SUBSTRING "${scene}" 0 ${at} before)
  string(SUBSTRING "${scene}" ${at} -1 after)
  set(scene "${before}${added}${after}")
endif()

set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(old STREQUAL scene)
  file(TOUCH_NOCREATE ${OUT})
else()
  file(WRITE ${OUT} "${scene}")
endif()
