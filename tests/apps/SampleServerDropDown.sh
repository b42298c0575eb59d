#!/usr/bin/env bash
# The sample's server drop-down against the run script's own update server (a real nginx on a free
# loopback port, the sample's data pointed at it): once the login has read the server list, the
# drop-down offers those servers in order, and picking its third item picks the third server.
# Called by ctest with SOURCE (the repository), CLIENT, SAMPLE (the built sample data), INPUT (the
# clicks) and WORK (a scratch folder).
set -euo pipefail
: "${SOURCE:?}" "${CLIENT:?}" "${SAMPLE:?}" "${INPUT:?}" "${WORK:?}"
rm -rf "$WORK"
mkdir -p "$WORK"
source "$SOURCE/tools/run-sample.sh"
cd "$SOURCE"

port=""
for candidate in $(shuf -i 20000-60000 -n 20); do
  if ! port_taken "$candidate"; then
    port=$candidate
    break
  fi
done
[ -n "$port" ] || { echo "no free loopback port found" >&2; exit 1; }

cp -r "$SAMPLE/app" "$SAMPLE/streaming" "$SOURCE/sample/update" "$WORK/"
grep -rlF "127.0.0.1:18443" "$WORK/app" "$WORK/update" | xargs sed -i "s/127\.0\.0\.1:18443/127.0.0.1:$port/g"
run_dir="$WORK/run"
update_dir="$WORK/update-server"
mkdir -p "$run_dir"
nginx_pid=""
trap 'kill ${nginx_pid:+"$nginx_pid"} 2>/dev/null || true' EXIT
start_update_server "$port" "$SAMPLE" "$WORK/update" >/dev/null

status=0
"$CLIENT" --data "$WORK" --answer-boxes ok --run-dir "$run_dir" --ca-file "$update_dir/certs/ca.pem" --frames 1200 \
  --platform android --java-answers sample/app/JavaAnswers.json \
  --input "$INPUT" >"$WORK/out.txt" 2>&1 || status=$?

failures=0
expect() {
  grep -qF "$1" "$WORK/out.txt" || { echo "FAIL: no '$1' in the run's output" >&2; failures=$((failures + 1)); }
}
expect "sample game: server list read, 3 servers"
expect "sample game: Panel_Main server drop-down offers Lowlands, Harbour, Highlands"
expect "sample game: Panel_Main OnDropDown Drop_Server 2 'Highlands'"
if [ "$failures" -gt 0 ]; then
  echo "client exit status $status; its output:" >&2
  grep -v '^\[Log\] SoundEngine' "$WORK/out.txt" | tail -n 80 >&2
  exit 1
fi
echo "the drop-down offers the servers read (client exit status $status)"
