#!/usr/bin/env bash
# The real program under Xvfb, started on a disc: its window is 800 x 600 at 129, 97 and asks the
# window manager for no decorations; a click on the close glyph ends the program.
set -euo pipefail
binary=$1 disc=$2
if [[ -z "${INSIDE_XVFB:-}" ]]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM

# A folder is the disc as the current directory; an image file is given as the argument.
disc_argument=()
if [[ -f "$disc" ]]; then disc_argument=("$disc"); else cd "$disc"; fi
"$binary" "${disc_argument[@]}" & pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
[[ -n "$window" ]] || { echo "FAIL: no window"; exit 1; }

info=$(xwininfo -id "$window")
geometry=$(awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF}
                END {print x, y, w, h}' <<<"$info")
echo "window geometry: $geometry"
[[ "$geometry" == "129 97 800 600" ]] || { echo "FAIL: expected 129 97 800 600"; exit 1; }

# Qt states a frameless window in the Motif hints: flags 2 (decorations given), decorations 0.
hints=$(xprop -id "$window" _MOTIF_WM_HINTS)
echo "$hints"
[[ "$hints" =~ =\ 0x2,\ 0x[0-9a-f]+,\ 0x0 ]] || { echo "FAIL: the window asks for decorations"; exit 1; }
kill -0 "$pid" || { echo "FAIL: the program ended"; exit 1; }

# The close glyph: 27, 11 (14 x 13) in the corner panel at 748, 0, inside the 1-pixel frame.
xdotool mousemove --sync $((129 + 1 + 748 + 27 + 7)) $((97 + 1 + 11 + 6)) click 1
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "FAIL: still running after a click on the close glyph"; exit 1; fi
wait "$pid" || { echo "FAIL: the program ended with an error"; exit 1; }
echo "PASS"
