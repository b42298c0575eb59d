#!/usr/bin/env bash
# Runs every libFuzzer program of a fuzz build on its seeds, a few at a time, and fails when any
# of them finds a fault. Usage: tools/run-fuzzers.sh BUILD_DIR [SECONDS] [AT_ONCE]
# The fuzz build: CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCLIENT_BUILD_FUZZERS=ON
#                 -DCLIENT_BUILD_BENCH=OFF && cmake --build build-fuzz --target fuzzers
# New inputs a run finds go to BUILD_DIR/fuzz-found/<fuzzer>/, a crash's input and log beside them.
# The mutations follow FUZZ_SEED (1 unless set), so a fault one run finds the next run finds again;
# set another seed to explore further.
set -euo pipefail
build=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS] [AT_ONCE]}
seconds=${2:-20}
seed=${FUZZ_SEED:-1}
at_once=${3:-$(nproc)}

mapfile -t fuzzers < <(find "$build/src" -name '*_fuzzer' -type f -executable | sort)
if [ "${#fuzzers[@]}" -eq 0 ]; then
  echo "run-fuzzers: no fuzzers under $build (build the 'fuzzers' target)" >&2
  exit 1
fi

run_one() {
  local program=$1 name found
  name=$(basename "$program")
  found="$build/fuzz-found/$name"
  mkdir -p "$found"
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$program" -seed="$seed" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$found/" "$found" "$build/fuzz/$name" >"$found/run.log" 2>&1; then
    echo "run-fuzzers: $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$found/run.log" | grep -o '[0-9]*$') runs, no fault"
  else
    echo "run-fuzzers: $name FOUND A FAULT; the log and input are in $found" >&2
    tail -n 30 "$found/run.log" >&2
    return 1
  fi
}

failed=0
pids=()
for program in "${fuzzers[@]}"; do
  run_one "$program" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$at_once" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"
