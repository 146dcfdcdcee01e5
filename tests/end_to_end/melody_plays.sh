#!/usr/bin/env bash
# The real program plays a melody into a sound server of the check's own: PulseAudio with a null
# sink, its socket in a folder of its own, recorded from the sink's monitor. Space on the first
# melody of the sample disc (a folder or an image) must be heard, and Space again must stop it;
# rounds of Space and a burst of presses end with the last ask heard.
# A machine without pulseaudio and parec says so and skips (status 77).
set -euo pipefail
binary=$1 disc=$2
for tool in pulseaudio parec pactl; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool here: nothing to play into"; exit 77; }
done
if [[ -z "${INSIDE_XVFB:-}" ]]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM

work=$(mktemp -d)
mkdir -m 700 "$work/runtime" "$work/home"
server_pid=""
program_pid=""
cleanup() {
  for pid in $program_pid $server_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/sound_server.sh"
start_sound_server

disc_argument=()
if [[ -f "$disc" ]]; then disc_argument=("$disc"); else cd "$disc"; fi
HOME=$work/home XDG_RUNTIME_DIR=$work/runtime "$binary" "${disc_argument[@]}" & program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1)
[[ -n "$window" ]] || { echo "FAIL: no window"; exit 1; }
sleep 1  # the first activation

# The loudest sample recorded from the sink's monitor over `seconds`.
loudest() {
  local seconds=$1
  timeout "$seconds" parec -d silent.monitor --latency-msec=50 --raw --format=s16le --rate=44100 --channels=2 >"$work/heard.raw" || true
  python3 -c "
import struct, sys
data = open('$work/heard.raw', 'rb').read()
samples = struct.unpack('<%dh' % (len(data) // 2), data[: len(data) // 2 * 2])
print(max((abs(s) for s in samples), default=0), len(samples))"
}

xdotool key --window "$window" alt+2
sleep 0.5
xdotool key --window "$window" space
read -r peak count < <(loudest 2)
echo "playing: loudest sample $peak of $count"
(( count > 8820 )) || { echo "FAIL: the sink's monitor gave too little to judge"; exit 1; }
(( peak > 100 )) || { echo "FAIL: nothing was heard"; exit 1; }
pactl list short sink-inputs | grep -q . || { echo "FAIL: no stream of the program"; exit 1; }

xdotool key --window "$window" space
sleep 0.5
read -r peak count < <(loudest 2)
echo "stopped: loudest sample $peak of $count"
(( count > 8820 )) || { echo "FAIL: the sink's monitor gave too little to judge"; exit 1; }
(( peak == 0 )) || { echo "FAIL: still heard after Space"; exit 1; }
kill -0 "$program_pid" || { echo "FAIL: the program ended"; exit 1; }

# Six rounds of Space and Space again, then a burst of presses as a held Space gives (an odd
# number: it ends playing): the last ask is heard every time.
# Fails unless the sink's monitor hears the program within 2.5 seconds; $1 says when.
expect_heard() {
  read -r peak count < <(loudest 2.5)
  echo "$1: loudest sample $peak of $count"
  (( peak > 100 )) || { echo "FAIL: $1: nothing was heard"; exit 1; }
}
for round in 1 2 3 4 5 6; do
  xdotool key --window "$window" space
  sleep 0.3
  expect_heard "round $round"
  xdotool key --window "$window" space
  sleep 0.3
done
presses=()
for _ in $(seq 1 41); do presses+=(space); done
xdotool key --window "$window" --delay 30 "${presses[@]}"
sleep 0.5
expect_heard "after 41 quick presses"
xdotool key --window "$window" space
sleep 0.5
read -r peak count < <(loudest 2)
(( peak == 0 )) || { echo "FAIL: still heard after the last Space"; exit 1; }
# Playing writes nothing of the program's own (the sound server's client keeps no cookie for it).
written=$(find "$work/home" -mindepth 1 | head -n 5)
[[ -z "$written" ]] || { echo "FAIL: wrote $written"; exit 1; }
echo "PASS"
