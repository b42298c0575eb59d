set(CLIENT_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Shared target settings: warnings are errors in our own code.
function(client_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# The few sources that take several times the memory of the rest to compile (the typed template managers
# and what includes all of them) compile in a pool of their own, so the build can run one job per
# processor for everything else without the heavy ones together running the machine out of memory.
# The pool holds at most half the memory available when the build is configured.
set(CLIENT_HEAVY_COMPILE_JOBS 0 CACHE STRING
    "How many of the heaviest sources compile at once (0: as many as half the available memory holds)")
if(CLIENT_HEAVY_COMPILE_JOBS GREATER 0)
  set(_client_heavy_jobs ${CLIENT_HEAVY_COMPILE_JOBS})
else()
  # What one of them takes at its peak, with room to spare: gcc about 1.4 GB, clang half of that.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(_client_heavy_mb 800)
  else()
    set(_client_heavy_mb 1600)
  endif()
  set(_client_available_mb 4096)
  if(EXISTS /proc/meminfo)
    file(STRINGS /proc/meminfo _client_meminfo REGEX "^MemAvailable:")
    if(_client_meminfo MATCHES "([0-9]+) kB")
      math(EXPR _client_available_mb "${CMAKE_MATCH_1} / 1024")
    endif()
  endif()
  math(EXPR _client_heavy_jobs "${_client_available_mb} / 2 / ${_client_heavy_mb}")
  if(_client_heavy_jobs LESS 1)
    set(_client_heavy_jobs 1)
  endif()
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS client_heavy_compile=${_client_heavy_jobs})

# client_heavy_compile(target ...): the targets' sources compile in the heavy pool.
function(client_heavy_compile)
  foreach(target IN LISTS ARGN)
    set_property(TARGET ${target} PROPERTY JOB_POOL_COMPILE client_heavy_compile)
  endforeach()
endfunction()

# client_add_library(name [STATIC] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A subsystem library: public headers under include/, private ones beside the sources. It is of
# CLIENT_LIBRARY_KIND unless STATIC is given: a test helper that carries a static copy of GoogleTest
# must stay static, or the test and the helper would each hold their own.
function(client_add_library name)
  cmake_parse_arguments(ARG "STATIC" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(ARG_STATIC)
    add_library(${name} STATIC ${ARG_SOURCES})
  else()
    add_library(${name} ${CLIENT_LIBRARY_KIND} ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                     PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  client_target_defaults(${name})
endfunction()

# client_add_test(name SOURCES ... LIBS ...)
# One GoogleTest program, its cases registered with ctest one by one.
function(client_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  client_target_defaults(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "CLIENT_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

# client_add_bench(name SOURCES ... LIBS ...)
# One Google Benchmark program; bench/support holds the ratio report they share. The normal build's
# tests run each program once, briefly (a few milliseconds a case: the figures mean nothing
# there), so a program that no longer runs to its end, exits non-zero or stops a case with an
# error fails the test command. The sanitizer build only compiles them.
set(CLIENT_BENCH_SMOKE_MIN_TIME 0.005 CACHE STRING "Seconds each benchmark case runs when the tests run the benchmarks")
function(client_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CLIENT_CMAKE_DIR}/../bench/support)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  client_target_defaults(${name})
  if(NOT CLIENT_SANITIZE)
    add_test(NAME Bench.${name} COMMAND ${name} --benchmark_min_time=${CLIENT_BENCH_SMOKE_MIN_TIME})
    set_tests_properties(Bench.${name} PROPERTIES LABELS bench FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
  endif()
endfunction()

# Adds every immediate sub-folder of the current source folder that has a CMakeLists.txt.
function(client_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# client_add_fuzzer(name SOURCES ... LIBS ... [SEEDS glob ...] [SEED_DEPENDS target ...])
# A libFuzzer program over one parser, made only with CLIENT_BUILD_FUZZERS. Its seed corpus is
# gathered by the build into <build>/fuzz/<name> from the files the globs match (sample files, or
# files the build makes from them; SEED_DEPENDS names the targets that make those).
function(client_add_fuzzer name)
  if(NOT CLIENT_BUILD_FUZZERS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SEEDS;SEED_DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} fuzz_support)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  client_target_defaults(${name})
  set(corpus ${CMAKE_BINARY_DIR}/fuzz/${name})
  string(REPLACE ";" "|" globs "${ARG_SEEDS}")
  add_custom_target(${name}_seeds
    COMMAND ${CMAKE_COMMAND} "-DOUT=${corpus}" "-DGLOBS=${globs}" -P ${CLIENT_CMAKE_DIR}/GatherSeeds.cmake
    COMMENT "Gathering the seeds of ${name}"
    VERBATIM)
  if(ARG_SEED_DEPENDS)
    add_dependencies(${name}_seeds ${ARG_SEED_DEPENDS})
  endif()
  add_dependencies(fuzzers ${name} ${name}_seeds)
endfunction()
