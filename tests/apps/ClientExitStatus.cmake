# Runs the client on data folders that cannot start the game and checks its exit status and the
# step it prints. Called by ctest with CLIENT (the program), SAMPLE (the built sample data) and
# WORK (a scratch folder).
# A case may expect nothing on the standard error: its last field is then empty and kept.
cmake_policy(SET CMP0007 NEW)
file(REMOVE_RECURSE "${WORK}")

# Game data without any resources: the first-run install has nothing to install, start-up goes
# on (the next start copies again) and Lua finds no scripts.
file(MAKE_DIRECTORY "${WORK}/no-resources/app")
# The application data but resources without Lua: the install works, Lua cannot boot.
file(COPY "${SAMPLE}/app" DESTINATION "${WORK}/no-lua")
file(WRITE "${WORK}/no-lua/streaming/res_base/readme.txt" "no scripts here\n")
# The sample with a first-run install that fails: a folder stands where one copied file must go,
# so the copy of that file fails, the first-run marker stays unwritten and start-up goes on.
file(MAKE_DIRECTORY "${WORK}/run-failed-install/res_base/Video/CG_SampleVideo.mp4")

# name | data folder | frames | expected status | expected text on the standard error
set(cases
  "install|${WORK}/no-resources|200|5|Lua could not boot: the Lua value-type modules failed"
  "lua|${WORK}/no-lua|200|5|Lua could not boot: the Lua value-type modules failed"
  "frames|${SAMPLE}|5|6|StartGame was not reached: the start-up was in Splash (begun at frame 1), still under way after 5 frames"
  "failed-install|${SAMPLE}|1000|0|")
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
if(NOT EXISTS "${WORK}/run-failed-install/DeviceLog.txt")
  message(SEND_ERROR "failed-install: no device log")
  set(failed TRUE)
else()
  file(READ "${WORK}/run-failed-install/DeviceLog.txt" devicelog)
  string(FIND "${devicelog}" "RunInstallStage CopyAssetFileToPath Failed! Video/CG_SampleVideo.mp4" at)
  if(at EQUAL -1 OR EXISTS "${WORK}/run-failed-install/res_base/.lock")
    message(SEND_ERROR "failed-install: the copy did not fail as arranged (or the marker was written)")
    set(failed TRUE)
  endif()
endif()

# The sample with an update server that does not answer (nothing listens on port 1), run without
# a frame limit, an input file or --answer-boxes: the update's error box can never be clicked, so
# the client stops there at once, says how boxes are answered, and names where the start stands.
file(COPY "${SAMPLE}/app" "${SAMPLE}/streaming" DESTINATION "${WORK}/no-update-server")
file(READ "${WORK}/no-update-server/app/UpdateConfig.xml" update_config)
string(REPLACE "127.0.0.1:18443" "127.0.0.1:1" update_config "${update_config}")
file(WRITE "${WORK}/no-update-server/app/UpdateConfig.xml" "${update_config}")
execute_process(
  COMMAND "${CLIENT}" --data "${WORK}/no-update-server" --run-dir "${WORK}/run-no-update-server"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
string(REGEX MATCHALL "answer the boxes with --answer-boxes ok\\|cancel, or click them from an --input file" hints "${err}")
list(LENGTH hints hint_count)
string(REGEX MATCH "StartGame was not reached: the start-up was in UpdateRoutine \\(begun at frame [0-9]+\\), waiting for a click on the message box \"[^\"]+\"" held "${err}")
if(NOT rc STREQUAL "6" OR NOT hint_count EQUAL 1 OR held STREQUAL "")
  message(SEND_ERROR "unanswerable box: exit status ${rc} (expected 6), ${hint_count} hints (expected 1), "
                     "and where the start stands on stderr:\n${err}")
  set(failed TRUE)
endif()

# The help text gives the failed first-run install the status such a run ends with, and no other:
# each status there starts a line "  N  ", its text going on in lines indented by five blanks.
execute_process(COMMAND "${CLIENT}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
# Semicolons of the text would split its lines as list items.
string(REPLACE ";" "," help_lines "${help}")
string(REPLACE "\n" ";" help_lines "${help_lines}")
set(status "")
set(install_statuses "")
foreach(line IN LISTS help_lines)
  if(line MATCHES "^  ([0-9]+)  ")
    set(status "${CMAKE_MATCH_1}")
  elseif(NOT line MATCHES "^     ")
    set(status "")
  endif()
  if(NOT status STREQUAL "" AND line MATCHES "first-run")
    list(APPEND install_statuses "${status}")
  endif()
endforeach()
list(REMOVE_DUPLICATES install_statuses)
if(NOT install_statuses STREQUAL "0")
  message(SEND_ERROR "--help puts the failed first-run install under the statuses '${install_statuses}'; "
                     "such a run exits 0:\n${help}")
  set(failed TRUE)
endif()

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
