#!/usr/bin/env bash
# The program writes nothing, whichever way it starts: on the current directory, on a DISC, and
# with --find-disc finding no disc (the folder dialog: cancelled; a folder that is no disc and
# then the disc), one disc or two (the chooser: opened and cancelled). Each run has an empty HOME
# and XDG_CONFIG_HOME, which must still be empty afterwards. Mounted discs are bind mounts in a
# mount namespace of the check's own; where the sandbox allows none, those cases are skipped.
# BUS=private or BUS=none: on a session bus of its own, or with none (session_bus.sh).
set -euo pipefail
binary=$(realpath "$1") sample=$(realpath "$2")
source "$(dirname "$0")/session_bus.sh"
if [[ -z "${INSIDE_XVFB:-}" ]]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${WITH_DISCS:-}" ]] || rm -rf "${BUS_STAND_IN:-}"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
mkdir -p "$work/not a disc/Music"

# run NAME ANSWER ARGS...: starts the program with a fresh HOME, answers its dialogs with the
# function ANSWER (given the pid), then checks what it left. Under a loaded machine Xvfb has been
# seen to refuse a connection now and then: such a start is tried once more.
run() {
  local name=$1
  run_once "$@"
  if (( exit_status == 2 )) && grep -q "no display found" "$work/stderr"; then
    echo "$name: the X server refused the connection; once more"
    run_once "$@"
  fi
  (( answered )) || fail "$name: $2"
  [[ -z "$left" ]] || fail "$name: wrote $left"
  echo "$name: exit $exit_status"
}
run_once() {
  local answer=$2 pid
  shift 2
  rm -rf "$work/home" "$work/config" "$work/cache" "$work/runtime"
  mkdir -p "$work/home" "$work/config" "$work/cache" "$work/runtime"
  chmod 700 "$work/runtime"
  (cd "$sample" && exec env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
     XDG_RUNTIME_DIR="$work/runtime" "$binary" "$@" 2>"$work/stderr") &
  pid=$!
  answered=1
  "$answer" "$pid" || answered=0
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null || true
  exit_status=0
  wait "$pid" || exit_status=$?
  grep -v '^QStandardPaths' "$work/stderr" >&2 || true
  left=$(find "$work/home" "$work/config" -mindepth 1 | head -n 5)
}

window_named() {  # window_named PID NAME: the id of the program's visible window with that name
  local id
  for _ in $(seq 1 100); do
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      [[ "$(xdotool getwindowname "$id")" == "$2" ]] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
keys_to() {  # keys_to WINDOW KEYS...
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  shift
  xdotool key --delay 50 "$@"
}
type_to() {  # type_to WINDOW TEXT
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key ctrl+a && xdotool type --delay 5 "$2"
}

the_window() { window_named "$1" disc-catalog >/dev/null; }
cancel_folder() { local w; w=$(window_named "$1" "Папка диска") && keys_to "$w" Escape; }
no_disc_then_disc() {
  local w box
  w=$(window_named "$1" "Папка диска") || return 1
  type_to "$w" "$work/not a disc" && keys_to "$w" Return
  box=$(window_named "$1" disc-catalog) || return 1  # the box saying it is no disc
  keys_to "$box" Return
  w=$(window_named "$1" "Папка диска") || return 1
  type_to "$w" "$sample" && keys_to "$w" Return
  sleep 1
  window_named "$1" disc-catalog >/dev/null
}
open_chosen() { local w; w=$(window_named "$1" "Выбор диска") && keys_to "$w" Return && sleep 1 && the_window "$1"; }
cancel_chooser() { local w; w=$(window_named "$1" "Выбор диска") && keys_to "$w" Escape; }

if [[ -z "${WITH_DISCS:-}" ]]; then
  run "no argument" the_window
  run "a disc" the_window "$sample"
  run "find, none, cancelled" cancel_folder --find-disc
  run "find, none, a folder that is no disc, then the disc" no_disc_then_disc --find-disc
fi
case "${WITH_DISCS:-}" in
  1) run "find, one disc" the_window --find-disc ;;
  2) run "find, two discs, opened" open_chosen --find-disc
     run "find, two discs, cancelled" cancel_chooser --find-disc ;;
esac

# The same with discs mounted, in a mount namespace of our own.
if [[ -z "${WITH_DISCS:-}" ]]; then
  for count in 1 2; do
    mkdir -p "$work/media/CD1" "$work/media/CD2"
    if unshare -m true 2>/dev/null; then
      unshare -m bash -c '
        for n in $(seq 1 "$1"); do mount --bind "$2" "$3/media/CD$n" || exit 99; done
        WITH_DISCS=$1 INSIDE_XVFB=1 "$0" "$4" "$2"' "$0" "$count" "$sample" "$work" "$binary" ||
        failures=$((failures + 1))
    else
      echo "SKIP: no mount namespace here for $count mounted discs"
    fi
  done
fi
bus_check || failures=$((failures + 1))
(( failures == 0 )) && echo PASS
exit $((failures > 0))
