# Runs `PLAYROOM --headless --script SCRIPT` twice and fails unless both runs pass and write the
# same pixels; then a script whose expectation fails must exit 1 naming its line.
# cmake -DPLAYROOM=... -DSCRIPT=... -DWORK=... -P ScriptedRun.cmake
file(REMOVE_RECURSE ${WORK})
foreach(run first second)
  file(MAKE_DIRECTORY ${WORK}/${run})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/${run}/data
                          ${PLAYROOM} --headless --script ${SCRIPT}
                  WORKING_DIRECTORY ${WORK}/${run} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${run} run failed (${status}):\n${errors}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first/menu.png ${WORK}/second/menu.png
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "two runs of the same script drew different pixels")
endif()

file(WRITE ${WORK}/failing.script "wait 2 frames\n\nexpect scene Nowhere\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/failing-data
                        ${PLAYROOM} --headless --script ${WORK}/failing.script
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "line 3: expected scene 'Nowhere'")
  message(FATAL_ERROR "a failed expectation gave ${status}:\n${errors}")
endif()
