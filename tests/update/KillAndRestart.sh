#!/usr/bin/env bash
# End to end: the real client updates the sample game from our own nginx over HTTPS, is killed
# with SIGKILL mid-update, and is started again. Every start after a kill must reach StartGame
# with the content of one whole version (the check of the sample's Content.lua), the version its
# "game_ver.sw" names, and the last start must reach the latest version.
#
# Usage: KillAndRestart.sh <client> <built sample> <source root> <updatepack> <mode> [kills]
#   download-points  kill in the first-run copy, at its marker, at download offsets, early in an install
#   install-points   kill at the other named points of an install
#   random  kill at seeded random moments (KILL_SEED repeats a run)
#   faults  a connection cut mid-download, a wrong MD5 in the list, an empty pack file and a
#           broken pack, each counted from nginx's access log
# A third of the kills first roll the server's list back to the version the client holds: that
# start must download nothing and run the old content.
set -euo pipefail
client=$1 sample=$(cd "$2" && pwd) source=$(cd "$3" && pwd) updatepack=$4 mode=$5 kills=${6:-6}
seed=${KILL_SEED:-$(date +%s)}
RANDOM=$seed
work=$(mktemp -d /tmp/kill-restart.XXXXXX)
# Below the kernel's range for outgoing connections, so that no other test's client can hold the
# port; the pid keeps runs of the same second apart.
ephemeral_low=$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)
pick_port() { port=$((20000 + (RANDOM + $$) % (ephemeral_low - 20000))); }
pick_port
nginx_pid=""
client_pid=""
cleanup() {
  [ -n "$client_pid" ] && kill -9 "$client_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  [ -f "$work/out.txt" ] && tail -25 "$work/out.txt" >&2
  [ -s "$work/server/stderr.log" ] && cat "$work/server/stderr.log" >&2
  exit 1
}

# ---- the server ----
# The sample's update site, with packs of its own: each version also changes 300 small members
# and a large separate file, so that downloads and installs take long enough to be cut.
served="$work/served"
packs="$served/update/Android"
cp -r "$sample/update-server" "$served"
trees="$work/trees"
cp -r "$sample/update-trees" "$trees"
for version in 1.0.1.0.0 1.0.2.0.0; do
  mkdir -p "$trees/$version/Lua/filler" "$trees/$version/AssetBundles/Android/content"
  for n in $(seq -w 1 300); do echo "return \"$version $n\"" >"$trees/$version/Lua/filler/f$n.lua"; done
  head -c 1500000 /dev/urandom >"$trees/$version/AssetBundles/Android/content/filler.bundle"
done
rm -f "$packs"/*.jup "$packs/version.txt"
"$updatepack" pack "$trees/1.0.0.0.0" "$trees/1.0.1.0.0" 1.0.0.0.0 1.0.1.0.0 "$packs" >/dev/null
"$updatepack" pack "$trees/1.0.1.0.0" "$trees/1.0.2.0.0" 1.0.1.0.0 1.0.2.0.0 "$packs" >/dev/null
pack1=1.0.0.0.0-1.0.1.0.0.jup pack2=1.0.1.0.0-1.0.2.0.0.jup
cp "$packs/$pack1" "$work/$pack1.good"
serve_list() {  # serve_list LATEST PACK...: the version list naming these packs
  local latest=$1
  shift
  local files=()
  for p in "$@"; do files+=("$packs/$p"); done
  "$updatepack" list "$packs/version.txt" "$latest" 1.0.0.0.0 sample "${files[@]}"
}
serve_latest() { serve_list 1.0.2.0.0 "$pack1" "$pack2"; }
serve_latest

cp -r "$sample" "$work/data"
rm -rf "$work/data/update-server" "$work/data/update-trees"
mkdir -p "$work/server/tmp"
bash "$source/tools/make-test-certs.sh" "$work/server/certs" >/dev/null
write_conf() {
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
    location /update/ { root $served; }
    # Slow packs, for the run whose connection is cut.
    location /slow/ { alias $served/; limit_rate 400k; }
  }
}
CONF
}
# Starts nginx on $port; fails (status 1) when the port is taken, which nginx reports on its
# error output before it gives up. The port answering is not enough, as it may answer for the
# program that holds it: nginx writes its pid file only once it has bound its ports.
launch_nginx() {
  : >"$work/server/stderr.log"
  rm -f "$work/server/nginx.pid"
  nginx -p "$work/server/" -c "$work/server/nginx.conf" 2>>"$work/server/stderr.log" &
  nginx_pid=$!
  for _ in $(seq 1 50); do
    if grep -q "bind()" "$work/server/stderr.log"; then
      kill "$nginx_pid" 2>/dev/null || true
      wait "$nginx_pid" 2>/dev/null || true
      nginx_pid=""
      return 1
    fi
    [ "$(cat "$work/server/nginx.pid" 2>/dev/null)" = "$nginx_pid" ] &&
      (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && return 0
    sleep 0.1
  done
  fail "nginx did not start"
}
# The client's copy of the settings names the port, so a start after the first keeps it: the
# run whose connection is cut expects the same address to answer again.
start_nginx() {
  for _ in 1 2 3; do
    launch_nginx && return 0
    sleep 0.5
  done
  fail "nginx could not bind 127.0.0.1:$port again"
}
for _ in 1 2 3 4 5; do
  write_conf
  launch_nginx && break
  pick_port
done
[ -n "$nginx_pid" ] || fail "nginx found no free port"
sed -i "s/127.0.0.1:18443/127.0.0.1:$port/g" "$work/data/app/UpdateConfig.xml"
touch "$work/server/access.log"
# How many requests for PATH the server has answered since the mark, and with which statuses.
log_mark() { wc -l <"$work/server/access.log"; }
requests() {  # requests MARK PATH [STATUS]
  tail -n +"$(($1 + 1))" "$work/server/access.log" |
    awk -v want="GET $2 " -v status="${3:-}" 'index($0, want) && (status == "" || $9 == status) { n++ } END { print n + 0 }'
}

# ---- the client ----
run="$work/run"
# Frames to spare for the first-run copy, the update of both packs and StartGame on a loaded
# machine: a start that works is ended once the game has checked its content.
frames=${KILL_FRAMES:-3000}
start_client() {  # start_client [client options...]: starts in the background, pid in client_pid
  # Emptied here, not by the background job's redirection: that one runs after the fork, so the
  # watcher could still read the last start's output and end this start at once.
  : >"$work/out.txt"
  "$client" --data "$work/data" --run-dir "$run" --ca-file "$work/server/certs/ca.pem" --answer-boxes ok \
    --platform android --java-answers "$source/sample/app/JavaAnswers.json" --frames "$frames" "$@" >>"$work/out.txt" 2>&1 &
  client_pid=$!
}
# Waits for the client; ends it by its pid after 60 s (wait_limit tenths of a second), or with
# "content" as soon as the game has checked its content. The status is in client_status.
wait_client() {
  local waited=0 limit=${wait_limit:-600}
  while kill -0 "$client_pid" 2>/dev/null; do
    if [ "${1:-}" = content ] && grep -q "^sample game: content " "$work/out.txt"; then
      kill -9 "$client_pid" 2>/dev/null || true
      break
    fi
    sleep 0.1
    waited=$((waited + 1))
    if [ "$waited" -gt "$limit" ]; then
      kill -9 "$client_pid" 2>/dev/null || true
      fail "a start did not end within $((limit / 10)) s"
    fi
  done
  client_status=0
  wait "$client_pid" 2>/dev/null || client_status=$?
  client_pid=""
}
held_version() {  # the version the run's record names; the packaged base before any record
  local record
  record=$(find "$run" -name game_ver.sw 2>/dev/null | head -1)
  if [ -n "$record" ]; then head -1 "$record" | tr -d '\r'; else echo 1.0.0.0.0; fi
}
content() { { grep -o "sample game: content .*" "$work/out.txt" || true; } | tail -1 | sed "s/^sample game: content //"; }
# A start without faults: the game starts on one whole version, the one its record names, and
# nothing the run stored outside the logs holds the run folder's own path.
check_start() {  # check_start LABEL [EXPECTED VERSION]
  start_client
  wait_client content
  local got
  got=$(content)
  [ -n "$got" ] || fail "$1: the start did not reach the game's content check"
  case "$got" in mixed*) fail "$1: the game started on mixed content: $got" ;; esac
  [ "$got" = "$(held_version)" ] || fail "$1: content $got but the record names $(held_version)"
  [ -z "${2:-}" ] || [ "$got" = "$2" ] || fail "$1: content $got, expected $2"
  if grep -rlF "$run" "$run" 2>/dev/null | grep -v -e "^$run/Logs/" -e "\.log$" -e "\.log\.old$" -e "^$run/DeviceLog.txt$"; then
    fail "$1: files outside the logs name the run folder"
  fi
  echo "  $1: content $got"
}
# After a kill: every third time the server first goes back to the version the client holds,
# which must start without a download; then the latest version must arrive.
kills_done=0
restart_after_kill() {  # restart_after_kill LABEL
  kills_done=$((kills_done + 1))
  if [ $((kills_done % 3)) -eq 0 ]; then
    local held
    held=$(held_version)
    case "$held" in
      1.0.0.0.0) serve_list 1.0.0.0.0 ;;
      1.0.1.0.0) serve_list 1.0.1.0.0 "$pack1" ;;
      *) serve_latest ;;
    esac
    local mark
    mark=$(log_mark)
    check_start "$1, server rolled back to $held"
    [ "$(requests "$mark" "/update/Android/$pack1")$(requests "$mark" "/update/Android/$pack2")" = "00" ] ||
      fail "$1: packs were downloaded though the server's latest version is held"
    serve_latest
  fi
  check_start "$1" 1.0.2.0.0
}
kill_at() {  # kill_at POINT[@N]: a first run that kills itself there, then the restarts
  rm -rf "$run"
  start_client --crash-at "$1"
  wait_client
  grep -q "killed at crash point" "$work/out.txt" || fail "$1: the run ended ($client_status) without reaching the point"
  [ "$client_status" -eq 137 ] || fail "$1: the run was not killed (status $client_status)"
  echo "killed at $1"
  restart_after_kill "after $1"
}

case "$mode" in
download-points)
  # The first-run copy and its marker, a download at three offsets (the first bytes, inside the
  # first pack, inside its large separate file), and the first steps of an install.
  for point in first-run-copy@2 marker-write download@1 download@65536 download@900000 sepfile-write@1 staged-move@1; do
    kill_at "$point"
  done
  ;;
install-points)
  for point in member-add@1 sepfile-write@150 after-flush after-save staged-move@200 record-write before-journal-delete; do
    kill_at "$point"
  done
  ;;
random)
  echo "kill moments from seed $seed"
  for i in $(seq 1 "$kills"); do
    rm -rf "$run"
    start_client
    # Somewhere in the first-run copy, the downloads or the installs: 0 to 4 s in.
    moment=$((RANDOM % 4000))
    sleep "$(printf '%d.%03d' $((moment / 1000)) $((moment % 1000)))"
    kill -9 "$client_pid" 2>/dev/null || true
    wait_client
    echo "kill $i at ${moment} ms"
    restart_after_kill "kill $i"
  done
  ;;
faults)
  # A connection cut mid-download: the pack is fetched again and the update finishes.
  rm -rf "$run"
  sed -i "s#/update/#/slow/update/#" "$work/data/app/UpdateConfig.xml"
  mark=$(log_mark)
  # The retry after the cut waits seconds of wall time, which fixed-step frames outrun: this start
  # paces its frames as a device does.
  frames=4000 start_client --realtime
  under_way=""
  for _ in $(seq 1 200); do
    # The screen's download figures past the first 100 KB of the first pack.
    if grep -qE "update screen: \((0\.[1-9]|[1-9])[0-9.]* MB / " "$work/out.txt"; then under_way=1; break; fi
    sleep 0.05
  done
  [ -n "$under_way" ] || fail "the slow download never got under way"
  kill -9 "$nginx_pid"
  wait "$nginx_pid" 2>/dev/null || true
  start_nginx
  # Paced frames run the whole update in real time, under the sanitizers too.
  wait_limit=3000 wait_client content
  [ "$(content)" = 1.0.2.0.0 ] || fail "after a cut download the game did not reach the latest content"
  fetched=$(requests "$mark" "/slow/update/Android/$pack1")
  [ "$fetched" -ge 1 ] && [ "$fetched" -le 3 ] || fail "the cut pack took $fetched answered requests"
  echo "cut download: $fetched answered requests for the pack after the cut"
  sed -i "s#/slow/update/#/update/#" "$work/data/app/UpdateConfig.xml"

  # A wrong MD5 in the list, then an empty pack file: each try of the pack is one download and
  # waits for the player's OK; nothing is installed; the fixed server's pack installs.
  for fault in wrong-md5 empty; do
    rm -rf "$run"
    if [ "$fault" = wrong-md5 ]; then
      sed -i "s/^1.0.0.0.0-1.0.1.0.0 [0-9a-f]*/1.0.0.0.0-1.0.1.0.0 0123456789abcdef0123456789abcdef/" "$packs/version.txt"
    else
      : >"$packs/$pack1"
      serve_latest
    fi
    mark=$(log_mark)
    frames=900 start_client
    wait_client
    fetched=$(requests "$mark" "/update/Android/$pack1")
    boxes=$(grep -c "message box answered OK" "$work/out.txt" || true)
    [ "$fetched" -ge 1 ] || fail "$fault: the pack was never fetched"
    [ "$fetched" -le "$boxes" ] || fail "$fault: $fetched downloads of the pack for $boxes answered boxes"
    [ -z "$(content)" ] || fail "$fault: the game started on a pack that does not match its list"
    [ "$(held_version)" = 1.0.0.0.0 ] || fail "$fault: a bad pack changed the record"
    echo "$fault: $fetched downloads, $boxes answered boxes"
    cp "$work/$pack1.good" "$packs/$pack1"
    serve_latest
    check_start "$fault fixed" 1.0.2.0.0
  done

  # A broken pack under its own MD5: two starts restart through box H, the third asks (box I)
  # instead; fixed on the server, the next start installs it.
  rm -rf "$run"
  head -c 64 /dev/zero | dd of="$packs/$pack1" conv=notrunc status=none
  serve_latest
  for start in 1 2 3; do
    frames=900 start_client
    wait_client
    # The recording Java layer writes each call to the device log, which every start begins anew.
    restarts=$(grep -cE "\.DoRestart\b" "$run/DeviceLog.txt" || true)
    if [ "$start" -lt 3 ]; then
      [ "$restarts" -ge 1 ] || fail "broken pack, start $start: no restart asked"
    else
      [ "$restarts" -eq 0 ] || fail "broken pack, start 3: restarted again in place of asking"
      grep -q "pack_file_broken" "$work/out.txt" || fail "broken pack, start 3: box I not shown"
    fi
    [ -z "$(content)" ] || fail "broken pack, start $start: the game started"
  done
  echo "broken pack: two restarts, then the question"
  cp "$work/$pack1.good" "$packs/$pack1"
  serve_latest
  check_start "broken pack fixed" 1.0.2.0.0
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "every start after a kill or a fault reached the latest content"
