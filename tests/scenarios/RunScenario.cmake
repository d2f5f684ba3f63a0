# Runs one scenario on a fresh data folder; an expected exit code can be given in the script
# with a first line "# exit: N".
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
