#!/usr/bin/env bash
# Sets up the machine, builds the client and runs its main job on the bundled sample game, headless,
# against the sample game server and the sample update server on loopback, then prints what the
# client and the servers did, and runs the offline data check over the sample's development tree.
# Extra arguments go to the client; its file arguments are taken from the folder the script was
# started in. Sourced (as its test does), it only defines its functions.
set -euo pipefail

# The sample game's scripts log in to the first, its update configuration names the second.
readonly game_port=7001
readonly update_port=18443

# port_taken PORT: something already answers on 127.0.0.1:PORT.
port_taken() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# check_ports PORT WHAT [PORT WHAT ...]: fails, naming the first port that is taken and what needs it.
check_ports() {
  while [ $# -ge 2 ]; do
    if port_taken "$1"; then
      echo "run-sample: 127.0.0.1:$1 is taken, and $2 needs it; stop what listens there and run again" >&2
      return 1
    fi
    shift 2
  done
}

# A path the user gave, taken from the folder they stand in ($2); an empty one stays empty, so the
# client names it as missing.
from_user_dir() {
  case "$1" in
    /* | "") printf '%s\n' "$1" ;;
    *) printf '%s\n' "$2/$1" ;;
  esac
}

# sample_client_args USER_DIR RUN_DIR CA_FILE [USER ARGUMENTS ...]: sets client_args to the run's
# arguments followed by the user's. The run takes the Android paths with the sample's scripted Java
# side unless the user names a platform, and answers every message box with OK unless the user
# says how; the user's file arguments are made absolute from USER_DIR. Sets client_run_dir to the
# run folder the client will write (the user's --run-dir, or RUN_DIR).
sample_client_args() {
  local user_dir=$1 run_dir=$2 ca_file=$3
  shift 3
  local platform="" java_answers=0 answer_boxes=0 data=0
  local user=() arg
  client_run_dir=$run_dir
  while [ $# -gt 0 ]; do
    arg=$1
    shift
    case "$arg" in
      --input | --java-answers | --ca-file | --data | --run-dir)
        user+=("$arg")
        if [ $# -gt 0 ]; then
          user+=("$(from_user_dir "$1" "$user_dir")")
          case "$arg" in
            --java-answers) java_answers=1 ;;
            --data) data=1 ;;
            --run-dir) [ -z "$1" ] || client_run_dir=${user[-1]} ;;
          esac
          shift
        fi
        ;;
      --platform)
        user+=("$arg")
        if [ $# -gt 0 ]; then
          platform=$1
          user+=("$1")
          shift
        fi
        ;;
      --answer-boxes)
        answer_boxes=1
        user+=("$arg")
        ;;
      *) user+=("$arg") ;;
    esac
  done
  client_args=()
  [ "$data" -eq 1 ] || client_args+=(--data build/sample)
  client_args+=(--run-dir "$run_dir" --ca-file "$ca_file")
  if [ -z "$platform" ]; then
    client_args+=(--platform android)
    platform=android
  fi
  if [ "$platform" = android ] && [ "$java_answers" -eq 0 ]; then
    client_args+=(--java-answers sample/app/JavaAnswers.json)
  fi
  [ "$answer_boxes" -eq 1 ] || client_args+=(--answer-boxes ok)
  client_args+=(${user[@]+"${user[@]}"})
}

# run_client CLIENT STDERR_FILE [ARGUMENTS ...]: runs the client, its standard error shown as it
# comes and kept in STDERR_FILE; sets client_status.
run_client() {
  local client=$1 stderr_file=$2
  shift 2
  client_status=0
  # Redirected as a group, so the copy runs as this shell's own child and can be waited for: the
  # copy is complete only once tee has ended.
  { "$client" "$@"; } 2> >(tee "$stderr_file" >&2) || client_status=$?
  wait "$!" 2>/dev/null || true
}

# client_failure_line STATUS STDERR_FILE: the one line that ends a failed run: the status and the
# client's own last message.
client_failure_line() {
  local message
  message=$(grep '^client: ' "$2" | tail -n 1 || true)
  echo "run-sample: the client failed with exit status $1${message:+: ${message#client: }}"
}

# print_new_file FILE MARKER: prints FILE under its name when this run wrote it (it is newer than
# MARKER); a file an earlier run left is not this run's.
print_new_file() {
  if [ -f "$1" ] && [ "$1" -nt "$2" ]; then
    cat "$1"
  else
    echo "(none written by this run)"
  fi
}

start_game_server() {
  ./build/tools/gameserver/gameserver --address 127.0.0.1 --port "$game_port" --seconds 120 \
    --port-file "$run_dir/gameserver.port" >"$run_dir/gameserver.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 50); do
    [ -s "$run_dir/gameserver.port" ] && return 0
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "run-sample: the sample game server did not start on 127.0.0.1:$game_port:" >&2
  cat "$run_dir/gameserver.log" >&2
  return 1
}

# start_update_server PORT SAMPLE_BUILD [ROOT]: the sample update server, our own nginx on
# 127.0.0.1:PORT serving ROOT (sample/update/ by default) and the update packs the build made in
# SAMPLE_BUILD over HTTPS, with an authority made for this run in $update_dir/certs; the client is
# told to trust it. Sets nginx_pid.
start_update_server() {
  local port=$1 sample_build=$2 root=${3:-$PWD/sample/update}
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
    listen 127.0.0.1:$port ssl;
    ssl_certificate $update_dir/certs/server.pem;
    ssl_certificate_key $update_dir/certs/server.key;
    root $root;
    # The update packs and their version list, made by the build.
    location /update/ { root $sample_build/update-server; }
  }
}
CONF
  nginx -p "$update_dir/" -c "$update_dir/nginx.conf" &
  nginx_pid=$!
  for _ in $(seq 1 50); do
    port_taken "$port" && return 0
    kill -0 "$nginx_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "run-sample: the sample update server did not start on 127.0.0.1:$port:" >&2
  cat "$update_dir/error.log" >&2 2>/dev/null || true
  return 1
}

stop_servers() {
  kill ${server_pid:+"$server_pid"} ${nginx_pid:+"$nginx_pid"} 2>/dev/null || true
  wait ${server_pid:+"$server_pid"} ${nginx_pid:+"$nginx_pid"} 2>/dev/null || true
  server_pid=""
  nginx_pid=""
}

print_client_logs() {
  local log
  for log in "$client_run_dir/DeviceLog.txt" "$client_run_dir/Logs/gamelog.txt" "$client_run_dir/Logs/update.log" \
             "$run_dir/gameserver.log" "$update_dir/access.log" "$update_dir/error.log"; do
    if [ -f "$log" ]; then
      echo "==== ${log#"$run_dir"/}"
      cat "$log"
    fi
  done

  # The memory census files the game wrote before quitting: their names and first lines.
  echo "==== memory census files"
  find "$client_run_dir" \( -name 'GAMEOBJ-*.txt' -o -name 'COMPONENT-*.txt' -o -name 'TEX-*.csv' -o -name 'MAT-*.csv' \) \
    -print | sort | while read -r census; do
      echo "${census#"$client_run_dir"/}: $(grep -m 1 -v '^$' "$census" || true)"
    done
  # The Lua memory file, written beside the data folder (build/sample without its last 6 characters).
  echo "==== Lua memory file"
  print_new_file build/Logs/LuaMemory.csv "$run_dir/.started"

  # The screenshots the game saved.
  echo "==== screen captures"
  find "$client_run_dir/ScreenCapture" -name '*.png' -printf '%P %s bytes\n' 2>/dev/null | sort || true
}

# The offline data check over the sample development tree: its report folder, then the reports of
# every step: the text reports, and the tables of the two steps that write nothing else (the
# animators outside the effects bundle and the shader census).
run_data_check() {
  local reports=build/sample/datacheck/CheckResult_GameData report
  ./build/apps/datacheck/datacheck --tree build/sample/datacheck || datacheck_status=$?
  echo "==== datacheck reports"
  ls "$reports"
  for report in "$reports"/*.txt "$reports"/非特效下的Animator使用.csv "$reports"/Shader*.csv; do
    [ -f "$report" ] || continue
    echo "==== ${report#build/sample/datacheck/}"
    cat "$report"
  done
}

main() {
  local user_dir=$PWD
  cd "$(dirname "$0")/.."
  # Both servers' ports are fixed by the sample; a port in use would only fail the client much later.
  check_ports "$game_port" "the sample game server" "$update_port" "the sample update server"
  bash tools/setup.sh

  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(bash tools/build-jobs.sh 700)" --target client gameserver sample_data sample_base_layout \
    datacheck_app sample_datacheck
  check_ports "$game_port" "the sample game server" "$update_port" "the sample update server"
  local arg
  for arg in "$@"; do
    if [ "$arg" = --help ] || [ "$arg" = -h ]; then
      ./build/apps/client/client --help
      exit
    fi
  done

  run_dir=$(mktemp -d /tmp/client-run.XXXXXX)
  touch "$run_dir/.started"
  update_dir="$run_dir/update-server"
  server_pid=""
  nginx_pid=""
  trap stop_servers EXIT
  start_game_server
  start_update_server "$update_port" "$PWD/build/sample"

  sample_client_args "$user_dir" "$run_dir" "$update_dir/certs/ca.pem" "$@"
  run_client ./build/apps/client/client "$run_dir/client-stderr.txt" "${client_args[@]}"
  stop_servers
  trap - EXIT
  print_client_logs

  if [ "$client_status" -ne 0 ]; then
    echo "==== run folder: $run_dir"
    client_failure_line "$client_status" "$run_dir/client-stderr.txt"
    exit "$client_status"
  fi
  datacheck_status=0
  run_data_check
  echo "==== run folder: $run_dir (client exit status 0, data check exit status $datacheck_status)"
  exit "$datacheck_status"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
