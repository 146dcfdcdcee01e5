#!/usr/bin/env bash
# The session ends under the program as at logout: a melody played and stopped, then the sound
# server and the X server end together. The program ends, with status 1 as Qt ends it when its
# display goes, and never by a signal (libpulse's abort, a crash in the sound server's teardown).
# Five runs: the fault showed in two of five. A machine without pulseaudio or Xvfb skips (77).
set -uo pipefail
binary=$1 disc=$2
for tool in pulseaudio pactl Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool here"; exit 77; }
done
unset QT_QPA_PLATFORM
source "$(dirname "$0")/sound_server.sh"
work=$(mktemp -d)
server_pid="" x_pid="" program_pid=""
cleanup() {
  for pid in $program_pid $server_pid $x_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

one_run() {
  local run=$1
  rm -rf "$work/runtime" "$work/home" "$work/server-home"
  mkdir -m 700 "$work/runtime" "$work/home"
  start_sound_server
  # A display of its own: the first number no other server holds.
  local display=""
  for number in $(seq 150 250); do
    [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    x_pid=$!
    for _ in $(seq 1 50); do [[ -e /tmp/.X11-unix/X$number ]] && break; sleep 0.1; done
    if [[ -e /tmp/.X11-unix/X$number ]] && kill -0 "$x_pid" 2>/dev/null; then display=$number; break; fi
  done
  [[ -n "$display" ]] || { echo "SKIP: Xvfb would not start here"; exit 77; }
  (
    cd "$disc"
    DISPLAY=:$display HOME=$work/home XDG_RUNTIME_DIR=$work/runtime exec "$binary"
  ) >"$work/program.log" 2>&1 &
  program_pid=$!
  local window
  window=$(DISPLAY=:$display timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1)
  [[ -n "$window" ]] || { echo "FAIL: run $run: no window"; tail -n 5 "$work/program.log"; exit 1; }
  sleep 1
  DISPLAY=:$display xdotool key --window "$window" alt+2
  sleep 0.3
  DISPLAY=:$display xdotool key --window "$window" space
  sleep 1
  DISPLAY=:$display xdotool key --window "$window" space
  sleep 0.5
  kill "$server_pid" "$x_pid"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  wait "$server_pid" 2>/dev/null
  server_pid="" x_pid=""
  echo "run $run: status $status"
  if (( status > 128 )); then
    echo "FAIL: run $run ended by signal $((status - 128))"
    tail -n 5 "$work/program.log"
    exit 1
  fi
}

for run in 1 2 3 4 5; do one_run "$run"; done
echo "PASS"
