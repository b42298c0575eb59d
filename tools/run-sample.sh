#!/usr/bin/env bash
# Sets up the machine, builds the client and runs its main job on the bundled sample game, headless,
# then prints what the client wrote to its logs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target client sample_data

run_dir=$(mktemp -d /tmp/client-run.XXXXXX)
status=0
./build/apps/client/client --data build/sample --run-dir "$run_dir" "$@" || status=$?

for log in "$run_dir/DeviceLog.txt" "$run_dir/Logs/gamelog.txt"; do
  if [ -f "$log" ]; then
    echo "==== ${log#"$run_dir"/}"
    cat "$log"
  fi
done
echo "==== run folder: $run_dir (exit status $status)"
exit "$status"
