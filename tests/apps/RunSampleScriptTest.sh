#!/usr/bin/env bash
# The run script's own behaviour, from its functions: the client arguments it makes from the
# user's, its check of the servers' ports against a real listener, the one line that ends a run
# whose client failed (with the real client), and that it prints only files the run wrote.
# Called by ctest with SOURCE (the repository), CLIENT, GAMESERVER, SAMPLE (the built sample data)
# and WORK (a scratch folder).
set -euo pipefail
: "${SOURCE:?}" "${CLIENT:?}" "${GAMESERVER:?}" "${SAMPLE:?}" "${WORK:?}"
rm -rf "$WORK"
mkdir -p "$WORK"
# shellcheck source=../../tools/run-sample.sh
source "$SOURCE/tools/run-sample.sh"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# ---- the client's arguments: user's arguments | what the client is given (R: the run folder, C: the
# authority, U: the user's folder) | the run folder the client writes
defaults="--data build/sample --run-dir R --ca-file C"
cases=(
  "|$defaults --platform android --java-answers sample/app/JavaAnswers.json --answer-boxes ok|R"
  "--platform windows|$defaults --answer-boxes ok --platform windows|R"
  "--platform android --java-answers mine.json|$defaults --answer-boxes ok --platform android --java-answers U/mine.json|R"
  "--answer-boxes cancel --frames 9|$defaults --platform android --java-answers sample/app/JavaAnswers.json --answer-boxes cancel --frames 9|R"
  "--input in.json --ca-file /abs/ca.pem|$defaults --platform android --java-answers sample/app/JavaAnswers.json --answer-boxes ok --input U/in.json --ca-file /abs/ca.pem|R"
  "--data ../game --run-dir out --platform windows|--run-dir R --ca-file C --answer-boxes ok --data U/../game --run-dir U/out --platform windows|U/out"
  "--input|$defaults --platform android --java-answers sample/app/JavaAnswers.json --answer-boxes ok --input|R"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r given expected expected_run_dir <<<"$entry"
  # The user's words split on blanks, as a shell would split them here.
  read -r -a words <<<"$given"
  sample_client_args U R C ${words[@]+"${words[@]}"}
  if [ "${client_args[*]}" != "$expected" ]; then
    fail "arguments for '$given': got '${client_args[*]}', expected '$expected'"
  fi
  [ "$client_run_dir" = "$expected_run_dir" ] || fail "run folder for '$given': got '$client_run_dir'"
done

# Every option the run script passes on is one the client takes: the Windows platform among them.
bash "$SOURCE/tools/make-test-certs.sh" "$WORK/certs" >/dev/null
for platform in windows android; do
  sample_client_args "$WORK" "$WORK/run-$platform" "$WORK/certs/ca.pem" --data "$SAMPLE" --platform "$platform" \
    --skip-update --frames 3
  (cd "$SOURCE" && run_client "$CLIENT" "$WORK/$platform.err" "${client_args[@]}" >/dev/null 2>&1) || true
  if grep -q "bad command line\|needs --platform\|unknown argument" "$WORK/$platform.err"; then
    fail "--platform $platform through the script is refused: $(grep '^client: ' "$WORK/$platform.err")"
  fi
  grep -q "^client: StartGame was not reached" "$WORK/$platform.err" ||
    fail "--platform $platform: the client did not run its frames: $(tail -n 3 "$WORK/$platform.err")"
done

# ---- a failed client: its status, and its own message as the run's last line.
failed=(
  "2|--frames 0|run-sample: the client failed with exit status 2: --frames needs a whole number above 0, got '0'"
  "2|--input $WORK/no-such-input.json|run-sample: the client failed with exit status 2: cannot read the input file $WORK/no-such-input.json"
  "3|--data $WORK/no-such-data|run-sample: the client failed with exit status 3: no game data: $WORK/no-such-data has no app/ folder"
)
for entry in "${failed[@]}"; do
  IFS='|' read -r status given expected <<<"$entry"
  read -r -a words <<<"$given"
  run_client "$CLIENT" "$WORK/failed.err" "${words[@]}" >/dev/null 2>&1
  [ "$client_status" = "$status" ] || fail "'$given': client status $client_status, expected $status"
  line=$(client_failure_line "$client_status" "$WORK/failed.err")
  [ "$line" = "$expected" ] || fail "'$given': the last line reads '$line', expected '$expected'"
done

# ---- a port in use is named before anything starts: a real server holds one.
"$GAMESERVER" --address 127.0.0.1 --port 0 --seconds 60 --port-file "$WORK/held.port" >"$WORK/held.log" 2>&1 &
held_pid=$!
trap 'kill "$held_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [ -s "$WORK/held.port" ] && break
  sleep 0.05
done
held=$(cat "$WORK/held.port")
if message=$(check_ports "$held" "the sample game server" 2>&1); then
  fail "port $held is held, yet the check passed"
elif [ "$message" != "run-sample: 127.0.0.1:$held is taken, and the sample game server needs it; stop what listens there and run again" ]; then
  fail "the taken port's message: '$message'"
fi
kill "$held_pid"
wait "$held_pid" 2>/dev/null || true
trap - EXIT
check_ports "$held" "the sample game server" || fail "port $held is free again, yet the check fails"

# ---- only files this run wrote are printed.
printf 'old run\n' >"$WORK/old.csv"
touch -d '2000-01-01' "$WORK/old.csv"
touch -d '2010-01-01' "$WORK/.started"
[ "$(print_new_file "$WORK/old.csv" "$WORK/.started")" = "(none written by this run)" ] ||
  fail "a file of an earlier run is printed as this run's"
printf 'this run\n' >"$WORK/new.csv"
[ "$(print_new_file "$WORK/new.csv" "$WORK/.started")" = "this run" ] || fail "this run's file is not printed"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "run script: all cases hold"
