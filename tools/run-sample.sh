#!/usr/bin/env bash
# Sets up the machine, builds the client and runs its main job on the bundled sample game, headless,
# against the sample game server and the sample update server on loopback, then prints what the
# client and the servers did.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(bash tools/build-jobs.sh 700)" --target client gameserver sample_data sample_base_layout datacheck_app sample_datacheck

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

# The sample update server: our own nginx on 127.0.0.1:18443 serving sample/update/ (and the update
# packs the build made) over HTTPS,
# with an authority made for this run; the client is told to trust it.
update_dir="$run_dir/update-server"
mkdir -p "$update_dir/tmp"
bash tools/make-test-certs.sh "$update_dir/certs"
cat >"$update_dir/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $update_dir/nginx.pid;
error_log $update_dir/error.log warn;
events { worker_connections 64; }
http {
  access_log $update_dir/access.log;
  client_body_temp_path $update_dir/tmp/body;
  proxy_temp_path $update_dir/tmp/proxy;
  fastcgi_temp_path $update_dir/tmp/fastcgi;
  uwsgi_temp_path $update_dir/tmp/uwsgi;
  scgi_temp_path $update_dir/tmp/scgi;
  types { text/plain txt; application/json json; text/xml xml; }
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:18443 ssl;
    ssl_certificate $update_dir/certs/server.pem;
    ssl_certificate_key $update_dir/certs/server.key;
    root $PWD/sample/update;
    # The update packs and their version list, made by the build.
    location /update/ { root $PWD/build/sample/update-server; }
  }
}
CONF
nginx -p "$update_dir/" -c "$update_dir/nginx.conf" &
nginx_pid=$!
trap 'kill "$server_pid" "$nginx_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  (exec 3<>/dev/tcp/127.0.0.1/18443) 2>/dev/null && break
  kill -0 "$nginx_pid" 2>/dev/null || break
  sleep 0.1
done

status=0
# The Android paths, with the scripted Java side of sample/app/JavaAnswers.json answering the SDK.
./build/apps/client/client --data build/sample --run-dir "$run_dir" --ca-file "$update_dir/certs/ca.pem" \
  --platform android --java-answers sample/app/JavaAnswers.json --answer-boxes ok "$@" || status=$?

kill "$server_pid" "$nginx_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
wait "$nginx_pid" 2>/dev/null || true
trap - EXIT

for log in "$run_dir/DeviceLog.txt" "$run_dir/Logs/gamelog.txt" "$run_dir/Logs/update.log" "$run_dir/gameserver.log" \
           "$update_dir/access.log" "$update_dir/error.log"; do
  if [ -f "$log" ]; then
    echo "==== ${log#"$run_dir"/}"
    cat "$log"
  fi
done

# The memory census files the game wrote before quitting: their names and first lines.
echo "==== memory census files"
find "$run_dir" \( -name 'GAMEOBJ-*.txt' -o -name 'COMPONENT-*.txt' -o -name 'TEX-*.csv' -o -name 'MAT-*.csv' \) -print |
  sort | while read -r census; do
    echo "${census#"$run_dir"/}: $(grep -m 1 -v '^$' "$census" || true)"
  done
# The Lua memory file, written beside the data folder (build/sample without its last 6 characters).
echo "==== Lua memory file"
if [ -f build/Logs/LuaMemory.csv ]; then cat build/Logs/LuaMemory.csv; else echo "(none written)"; fi

# The screenshots the game saved.
echo "==== screen captures"
find "$run_dir/ScreenCapture" -name '*.png' -printf '%P %s bytes\n' 2>/dev/null | sort || true

# The offline data check over the sample development tree: its report folder and text reports.
./build/apps/datacheck/datacheck --tree build/sample/datacheck || status=$?
echo "==== datacheck reports"
ls build/sample/datacheck/CheckResult_GameData
for report in build/sample/datacheck/CheckResult_GameData/*.txt; do
  echo "==== ${report#build/sample/datacheck/}"
  cat "$report"
done
echo "==== run folder: $run_dir (exit status $status)"
exit "$status"
