#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: once in the normal build, then once
# more under AddressSanitizer and UndefinedBehaviorSanitizer. Each tree is built once; the stage
# times are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage's wall time, printed at the end, also when a stage fails.
stage_names=()
stage_seconds=()
stage_start=$SECONDS
stage_name=""
begin_stage() {
  end_stage
  stage_name=$1
  stage_start=$SECONDS
}
end_stage() {
  if [ -n "$stage_name" ]; then
    stage_names+=("$stage_name")
    stage_seconds+=($((SECONDS - stage_start)))
    stage_name=""
  fi
}
print_stage_times() {
  local status=$? i
  end_stage
  echo "run-tests: stage times"
  for i in "${!stage_names[@]}"; do
    printf 'run-tests: %-42s %4d:%02d\n' "${stage_names[$i]}" $((stage_seconds[i] / 60)) $((stage_seconds[i] % 60))
  done
  printf 'run-tests: %-42s %4d:%02d\n' "all" $((SECONDS / 60)) $((SECONDS % 60))
  [ "$status" -eq 0 ] || echo "run-tests: FAILED in the stage above" >&2
}
trap print_stage_times EXIT

begin_stage "setup"
bash tools/setup.sh

jobs=$(nproc)
begin_stage "normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIENT_TEST_PAGES=ON >/dev/null
cmake --build build -j "$(bash tools/build-jobs.sh 700)"
begin_stage "normal tests"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

# The sanitizer build is made by clang, so the whole tree, tests and benchmarks included, is
# compiled by both compilers (the benchmarks are not run there). It also holds the PUC Lua copies
# of the Lua bridge's tests (run further down), built in the same pass so the compiler stays busy
# to the end.
begin_stage "sanitizer build (clang), with the PUC Lua copies"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCLIENT_SANITIZE=ON -DCLIENT_SHARED_LIBS=ON \
  -DCLIENT_TEST_PAGES=ON -DCLIENT_PUC_LUA_TESTS=ON >/dev/null
cmake --build build-asan -j "$(bash tools/build-jobs.sh 600)" --target all puc_lua_tests
begin_stage "sanitizer tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600

# The Lua bridge and nilo once more against PUC Lua 5.1 under the sanitizers: there a Lua error is
# a long jump that runs no destructor, so a raise across a live C++ object shows up as a leak.
# They were built with the sanitizer build: only the libraries that reach Lua are compiled twice.
begin_stage "PUC Lua runs"
puc_tests="scripting/scripting_bridge_tests scripting/gameutil/scripting_gameutil_tests nilo/nilo_tests luadll/luadll_tests"
for t in $puc_tests; do
  CLIENT_TEST_DATA="$PWD/tests/$(dirname "$t")" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1 "build-asan/tests/$(dirname "$t")/puc-lua/$(basename "$t")" --gtest_brief=1
done

# The libFuzzer programs under clang: only they are built, then each runs 20 seconds on its seeds.
begin_stage "fuzz build"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCLIENT_BUILD_FUZZERS=ON -DCLIENT_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(bash tools/build-jobs.sh 600)" --target fuzzers
begin_stage "fuzz runs"
bash tools/run-fuzzers.sh build-fuzz 20 "$jobs"
