#!/usr/bin/env bash
# The real program at a device pixel ratio of 2 (QT_SCALE_FACTOR=2) under Xvfb: the window keeps
# its design size in logical pixels, and its header is drawn from the pictures made at twice the
# pixels, not from the ordinary ones scaled up.
set -euo pipefail
binary=$1 disc=$2 probe=$3 pictures=$4
if [[ -z "${INSIDE_XVFB:-}" ]]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 2000x1500x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM
work=$(mktemp -d)
# A folder is the disc as the current directory; an image file is given as the argument.
disc_argument=()
if [[ -f "$disc" ]]; then disc_argument=("$disc"); else cd "$disc"; fi
QT_SCALE_FACTOR=2 "$binary" "${disc_argument[@]}" & pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                         /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
echo "window geometry in device pixels: $geometry"
[[ "$geometry" == "258 194 1600 1200" ]] || { echo "FAIL: expected 258 194 1600 1200"; exit 1; }

# The logo and the title of the header band: client area at 1, 1 inside the window's frame.
region=(300 180)  # device pixels, from logical 20, 10 of the header
x=$((258 + 2 * (1 + 20))) y=$((194 + 2 * (1 + 10)))
for _ in $(seq 1 20); do
  sleep 0.3
  import -window root "$work/shot.png"
  dense=$("$probe" diff "$work/shot.png" "$x" "$y" "${region[@]}" "$pictures/header@2x.png" 40 20 1)
  awk -v d="$dense" 'BEGIN { exit !(d < 2) }' && break
done
scaled=$("$probe" diff "$work/shot.png" "$x" "$y" "${region[@]}" "$pictures/header.png" 40 20 2)
echo "mean difference from header@2x.png: $dense; from header.png scaled up: $scaled"
awk -v d="$dense" -v s="$scaled" 'BEGIN { exit !(d < 2 && s > d + 3) }' || { echo "FAIL: not the dense picture"; exit 1; }
echo PASS
