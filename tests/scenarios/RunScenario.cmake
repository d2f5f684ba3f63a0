# Runs one scenario on a fresh data folder; an expected exit code can be given in the script
# with a first line "# exit: N", and text that stderr must hold with lines "# stderr: TEXT", so
# that a scenario passes only for its own reason.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(want 0)
if(first MATCHES "^# exit: ([0-9]+)")
  set(want ${CMAKE_MATCH_1})
endif()
execute_process(COMMAND ${BRISQUEL} script ${SCRIPT} --data-dir ${DATA}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL want)
  message(FATAL_ERROR "exit code ${rc}, expected ${want}\n${err}")
endif()
file(STRINGS ${SCRIPT} wanted REGEX "^# stderr: ")
foreach(line IN LISTS wanted)
  string(REGEX REPLACE "^# stderr: " "" text "${line}")
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stderr does not hold \"${text}\":\n${err}")
  endif()
endforeach()
