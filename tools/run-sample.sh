#!/usr/bin/env bash
# Sets up the machine, builds the client and runs its main job on the bundled sample game, headless,
# against the sample game server on loopback, then prints what the client and the server did.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target client gameserver sample_data

run_dir=$(mktemp -d /tmp/client-run.XXXXXX)

# The sample game's scripts log in to 127.0.0.1:7001.
./build/tools/gameserver/gameserver --address 127.0.0.1 --port 7001 --seconds 120 \
  --port-file "$run_dir/gameserver.port" >"$run_dir/gameserver.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  [ -s "$run_dir/gameserver.port" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$run_dir/gameserver.port" ]; then
  echo "run-sample: the sample game server did not start:" >&2
  cat "$run_dir/gameserver.log" >&2
fi

status=0
./build/apps/client/client --data build/sample --run-dir "$run_dir" "$@" || status=$?

kill "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
trap - EXIT

for log in "$run_dir/DeviceLog.txt" "$run_dir/Logs/gamelog.txt" "$run_dir/gameserver.log"; do
  if [ -f "$log" ]; then
    echo "==== ${log#"$run_dir"/}"
    cat "$log"
  fi
done
echo "==== run folder: $run_dir (exit status $status)"
exit "$status"
