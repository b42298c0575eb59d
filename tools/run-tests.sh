#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: once in the normal build, then once
# more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIENT_TEST_PAGES=ON >/dev/null
cmake --build build -j "$(bash tools/build-jobs.sh 2048)"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCLIENT_SANITIZE=ON -DCLIENT_SHARED_LIBS=ON -DCLIENT_BUILD_BENCH=OFF \
  -DCLIENT_TEST_PAGES=ON >/dev/null
cmake --build build-asan -j "$(bash tools/build-jobs.sh 2560)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600

# The Lua bridge and nilo once more against PUC Lua 5.1 under the sanitizers: there a Lua error is
# a long jump that runs no destructor, so a raise across a live C++ object shows up as a leak.
cmake -S . -B build-puc-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCLIENT_SANITIZE=ON -DCLIENT_BUILD_BENCH=OFF \
  -DCLIENT_SHARED_LIBS=ON -DCLIENT_USE_PUC_LUA=ON >/dev/null
puc_tests="scripting/scripting_bridge_tests scripting/gameutil/scripting_gameutil_tests nilo/nilo_tests luadll/luadll_tests"
cmake --build build-puc-asan -j "$(bash tools/build-jobs.sh 2560)" --target $(for t in $puc_tests; do basename "$t"; done)
for t in $puc_tests; do
  CLIENT_TEST_DATA="$PWD/tests/$(dirname "$t")" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1 "build-puc-asan/tests/$t" --gtest_brief=1
done

# The libFuzzer programs under clang: only they are built, then each runs 20 seconds on its seeds.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCLIENT_BUILD_FUZZERS=ON -DCLIENT_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(bash tools/build-jobs.sh 2560)" --target fuzzers
bash tools/run-fuzzers.sh build-fuzz 20 "$jobs"
