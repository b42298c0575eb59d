# Runs the client on data folders that cannot start the game and checks its exit status and the
# step it prints. Called by ctest with CLIENT (the program), SAMPLE (the built sample data) and
# WORK (a scratch folder).
file(REMOVE_RECURSE "${WORK}")

# Game data without any resources: the first-run install has nothing to install, start-up goes
# on (the next start copies again) and Lua finds no scripts.
file(MAKE_DIRECTORY "${WORK}/no-resources/app")
# The application data but resources without Lua: the install works, Lua cannot boot.
file(COPY "${SAMPLE}/app" DESTINATION "${WORK}/no-lua")
file(WRITE "${WORK}/no-lua/streaming/res_base/readme.txt" "no scripts here\n")

# name | data folder | frames | expected status | expected text on the standard error
set(cases
  "install|${WORK}/no-resources|200|5|Lua could not boot: the Lua value-type modules failed"
  "lua|${WORK}/no-lua|200|5|Lua could not boot: the Lua value-type modules failed"
  "frames|${SAMPLE}|5|6|StartGame was not reached")
set(failed FALSE)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 data)
  list(GET fields 2 frames)
  list(GET fields 3 status)
  list(GET fields 4 text)
  execute_process(
    COMMAND "${CLIENT}" --data "${data}" --skip-update --run-dir "${WORK}/run-${name}" --frames ${frames}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  string(FIND "${err}" "${text}" at)
  if(NOT rc STREQUAL "${status}" OR at EQUAL -1)
    message(SEND_ERROR "${name}: exit status ${rc} (expected ${status}); expected '${text}' on stderr:\n${err}")
    set(failed TRUE)
  endif()
endforeach()
# An input file of drags that would make more input steps than a file may: refused before the
# game starts, with the event that crossed the bound, as any bad command line.
set(drags "")
foreach(i RANGE 1 30)
  string(APPEND drags "{\"frame\": ${i}, \"type\": \"drag\", \"at\": [10, 10], \"by\": [500, 0], \"frames\": 10000},\n")
endforeach()
file(WRITE "${WORK}/drags.json" "[${drags}{\"frame\": 99, \"type\": \"key\", \"key\": 27}]\n")
execute_process(
  COMMAND "${CLIENT}" --data "${SAMPLE}" --skip-update --run-dir "${WORK}/run-drags" --frames 5 --input "${WORK}/drags.json"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
string(FIND "${err}" "input event 9 takes the file past 100000 input steps" at)
if(NOT rc STREQUAL "2" OR at EQUAL -1)
  message(SEND_ERROR "drags: exit status ${rc} (expected 2); expected the step bound on stderr:\n${err}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "the client's exit status does not tell the failed step")
endif()
