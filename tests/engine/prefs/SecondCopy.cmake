# A copy of the game started on a data folder that another copy holds says so in one line,
# exits non-zero and touches nothing there; once the holder has ended the folder is free again.
# The holder is flock(1), which keeps DATA/.lock locked while the second copy runs.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
set(DATA ${WORK}/data)
file(WRITE ${WORK}/start.scn "start\n")

execute_process(COMMAND ${FLOCK} --nonblock ${DATA}/.lock
    ${BRISQUEL} script ${WORK}/start.scn --data-dir ${DATA}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the second copy ran\n${out}${err}")
endif()
if(NOT err MATCHES "^brisquel: Another copy of the game is already running on the data folder [^\n]+\n$")
  message(FATAL_ERROR "not one clear line on stderr:\n${err}")
endif()
foreach(name settings.db brisquel.log)
  if(EXISTS ${DATA}/${name})
    message(FATAL_ERROR "the second copy made ${name}")
  endif()
endforeach()

execute_process(COMMAND ${BRISQUEL} script ${WORK}/start.scn --data-dir ${DATA}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the folder stayed locked: exit code ${rc}\n${err}")
endif()
