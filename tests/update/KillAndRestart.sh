#!/usr/bin/env bash
# End to end: the real client updates the sample game from our own nginx over HTTPS and is killed
# with SIGKILL at seeded random moments; each time the next start must reach StartGame with the
# content of one whole version (the check of the sample's Content.lua), and the last start must
# reach the latest version. Usage: KillAndRestart.sh <client> <built sample> <source root> [kills]
set -euo pipefail
client=$1 sample=$(cd "$2" && pwd) source=$(cd "$3" && pwd) kills=${4:-6}
seed=${KILL_SEED:-$(date +%s)}
echo "kill moments from seed $seed"
RANDOM=$seed
work=$(mktemp -d /tmp/kill-restart.XXXXXX)
port=$((20000 + (seed + $$) % 20000))
nginx_pid=""
cleanup() {
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The game's data with its update addresses moved to this run's port.
cp -r "$sample" "$work/data"
sed -i "s/127.0.0.1:18443/127.0.0.1:$port/g" "$work/data/app/UpdateConfig.xml"
mkdir -p "$work/server/tmp"
bash "$source/tools/make-test-certs.sh" "$work/server/certs" >/dev/null
cat >"$work/server/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $work/server/nginx.pid;
error_log $work/server/error.log warn;
events { worker_connections 64; }
http {
  access_log $work/server/access.log;
  client_body_temp_path $work/server/tmp/body;
  proxy_temp_path $work/server/tmp/proxy;
  fastcgi_temp_path $work/server/tmp/fastcgi;
  uwsgi_temp_path $work/server/tmp/uwsgi;
  scgi_temp_path $work/server/tmp/scgi;
  types { text/plain txt; text/xml xml; }
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:$port ssl;
    ssl_certificate $work/server/certs/server.pem;
    ssl_certificate_key $work/server/certs/server.key;
    root $source/sample/update;
    location /update/ { root $sample/update-server; }
  }
}
CONF
nginx -p "$work/server/" -c "$work/server/nginx.conf" &
nginx_pid=$!
for _ in $(seq 1 50); do
  (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break
  sleep 0.1
done

run="$work/run"
start_client() {
  "$client" --data "$work/data" --run-dir "$run" --ca-file "$work/server/certs/ca.pem" --answer-boxes ok \
    --platform android --java-answers "$source/sample/app/JavaAnswers.json" \
    --frames 1500 >"$work/out.txt" 2>&1 &
  echo $!
}
# The content line of a finished start: "sample game: content <version>".
finish_client() {
  local pid
  pid=$(start_client)
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    if [ "$waited" -gt 600 ]; then
      kill -9 "$pid" 2>/dev/null || true
      echo "a start did not end within 60 s" >&2
      tail -20 "$work/out.txt" >&2
      return 1
    fi
  done
  wait "$pid" 2>/dev/null || true
  if ! grep -q "sample game: content " "$work/out.txt"; then
    echo "a start after a kill did not reach the game's content check" >&2
    tail -30 "$work/out.txt" >&2
    return 1
  fi
  grep -o "sample game: content [0-9.]*" "$work/out.txt" | tail -1
}

for i in $(seq 1 "$kills"); do
  pid=$(start_client)
  # Somewhere in the first-run copy, the update or the install: 0 to 1.5 s in.
  moment=$((RANDOM % 1500))
  sleep "$(printf '0.%03d' "$moment")"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "kill $i at ${moment} ms"
  line=$(finish_client)
  echo "  restarted: $line"
  case "$line" in
    *"content 1.0.2.0.0"*) ;;
    *) echo "the restarted client did not reach the latest version" >&2; exit 1 ;;
  esac
  # Nothing the run stored holds the run folder's own path, outside the logs.
  if grep -rlF "$run" "$run" 2>/dev/null | grep -v -e "^$run/Logs/" -e "\.log$" -e "^$run/DeviceLog.txt$"; then
    echo "files outside the logs name the run folder" >&2
    exit 1
  fi
  # The next kill starts from a first run again.
  rm -rf "$run"
done
echo "every start after a kill reached the latest content"
