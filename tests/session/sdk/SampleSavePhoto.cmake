# The sample game's screenshot on the Android paths: the scripted Java side of
# sample/app/JavaAnswers.json answers the gallery's save, and the picture it was told of exists.
# Called by ctest with CLIENT, SAMPLE (the built sample data), ANSWERS (the answer file) and WORK.
file(REMOVE_RECURSE "${WORK}")
execute_process(
  COMMAND "${CLIENT}" --data "${SAMPLE}" --skip-update --run-dir "${WORK}" --platform android
          --java-answers "${ANSWERS}" --frames 3000
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 280)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "the sample run ended with status ${rc}:\n${err}")
endif()
file(READ "${WORK}/DeviceLog.txt" devicelog)
string(REGEX MATCH "MainActivity\\.SavePhoto\\(\"([^\"]+)\"\\) -> ([a-z]+)" call "${devicelog}")
if(call STREQUAL "")
  message(FATAL_ERROR "the run saved no photo; its device log:\n${devicelog}")
endif()
set(picture "${CMAKE_MATCH_1}")
set(answer "${CMAKE_MATCH_2}")
if(NOT answer STREQUAL "true" OR NOT EXISTS "${picture}")
  message(FATAL_ERROR "SavePhoto(${picture}) answered ${answer}, where the saved picture must exist and be answered true")
endif()
