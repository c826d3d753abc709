#!/usr/bin/env bash
# Runs a room server as a real process and checks what the room gateway relies on: its lines,
# its exit codes and its end on SIGTERM.
#   room_server.sh <program> refused <text> [options...]
#       exit code 1 within 10 s, <text> on standard error, nothing on standard output
#   room_server.sh <program> port-in-use <text> [options...]
#       the same, with --port naming a port something else already listens on
#   room_server.sh <program> warns <text> [options...]
#       <text> on standard error (then the process is stopped)
#   room_server.sh <program> ready <first line> [options...]
#       the first line on standard output, then "heartbeat"; on SIGTERM a "net_stats " line
#       and exit code 0 within 5 s.
# In <text> and <first line>, PORT stands for the port given to the room.
program="$1"
mode="$2"
expected="$3"
shift 3

dir=$(mktemp -d)
trap 'kill -9 $pid $holder 2>/dev/null; rm -rf "$dir"' EXIT
out="$dir/out"
err="$dir/err"

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

fail() {
  echo "FAILED: $*"
  echo "--- standard output"; cat "$out"
  echo "--- standard error"; cat "$err"
  exit 1
}

# Waits up to $1 seconds for the pattern $3 in the file $2 (grep -E); false on time-out.
wait_for() {
  local deadline=$((SECONDS + $1))
  while [ $SECONDS -le $deadline ]; do
    grep -qE -- "$3" "$2" && return 0
    sleep 0.1
  done
  return 1
}

port=$(free_port)
if [ "$mode" = port-in-use ]; then
  python3 -c 'import socket, sys, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(1); print("held", flush=True); time.sleep(60)' \
    "$port" >"$dir/holder" &
  holder=$!
  disown $holder
  wait_for 5 "$dir/holder" '^held$' || fail "could not hold port $port"
fi
expected="${expected//PORT/$port}"

options=("$@")
[[ " ${options[*]} " == *" --port="* ]] || options+=("--port=$port")
"$program" "${options[@]}" >"$out" 2>"$err" &
pid=$!

case "$mode" in
  refused | port-in-use)
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && fail "still running after 10 s"
    wait $pid
    code=$?
    [ $code -eq 1 ] || fail "exit code $code, not 1"
    grep -qF -- "$expected" "$err" || fail "missing on standard error: $expected"
    # The gateway reads a room's refusal as written: the line begins with the text.
    if [ "$mode" = port-in-use ]; then
      awk -v e="$expected" 'index($0, e) == 1 { found = 1 } END { exit !found }' "$err" ||
        fail "no line on standard error begins with: $expected"
    fi
    [ -s "$out" ] && fail "something was printed on standard output"
    exit 0
    ;;
  warns)
    wait_for 10 "$err" '.' || fail "nothing on standard error"
    sleep 0.5
    grep -qF -- "$expected" "$err" || fail "missing on standard error: $expected"
    exit 0
    ;;
  ready)
    for _ in $(seq 100); do
      [ -s "$out" ] && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.1
    done
    first=$(head -n 1 "$out")
    [ "$first" = "$expected" ] || fail "first line \"$first\", not \"$expected\""
    wait_for 3 "$out" '^heartbeat$' || fail "no heartbeat line"
    kill -TERM $pid
    for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && fail "still running 5 s after SIGTERM"
    wait $pid
    code=$?
    [ $code -eq 0 ] || fail "exit code $code after SIGTERM, not 0"
    tail -n 1 "$out" | grep -qE '^net_stats \{.*\}$' || fail "no net_stats line at the end"
    exit 0
    ;;
esac
fail "unknown mode $mode"
