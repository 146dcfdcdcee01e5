#!/usr/bin/env bash
# The real program under Xvfb on the sample disc: a click on each section caption lights its
# marker and marks line 1 of its entry category; a click on each captioned tab underlines it and
# still marks line 1. Read from screenshots with pixel_probe.
set -euo pipefail
binary=$1 disc=$2 probe=$3
if [[ -z "${INSIDE_XVFB:-}" ]]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM
work=$(mktemp -d)
# A folder is the disc as the current directory; an image file is given as the argument.
disc_argument=()
if [[ -f "$disc" ]]; then disc_argument=("$disc"); else cd "$disc"; fi
"$binary" "${disc_argument[@]}" & pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null

# The content panel's origin on the screen: the window at 129, 97, its 1-pixel frame, the header.
px=$((129 + 1)) py=$((97 + 1 + 111))
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
shot() { sleep 0.3; import -window root "$work/shot.png"; }
# Runs a check against fresh screenshots until it holds, for a few seconds at most: a loaded
# machine (or a sanitizer build) may take a moment to repaint.
eventually() {
  for _ in 1 2 3 4 5 6 7 8; do
    "$@" && return 0
    shot
  done
  return 1
}
count() { "$probe" count "$work/shot.png" "$@"; }
click() { xdotool mousemove --sync "$1" "$2" click 1; }

line1_marked() { (( $(count $((px + 192)) $((py + 46)) 300 16 251 197 6 40) > 10 )); }
marker_lit() { (( $(count $((px + 5 + 6)) $((py + 42 + 32 * ($1 - 1) + 6)) 18 18 40 130 230 60) > 20 )); }

sleep 1
for section in 1 2 3 4 5 6 7; do
  click $((px + 45)) $((py + 47 + 32 * (section - 1) + 8))
  shot
  eventually marker_lit "$section" || fail "section $section: its marker is not lit"
  eventually line1_marked || fail "section $section: line 1 is not marked"

  # The tab captions: ink on the yellow strip, left to right.
  read -r -a tabs <<<"$("$probe" ink "$work/shot.png" $((px + 190)) $((py + 20)) 595 14 251 197 6 60)"
  echo "section $section: tabs at ${tabs[*]}"
  for k in "${!tabs[@]}"; do
    (( (section == 3 || section == 4) && k == 0 )) && continue  # hands a folder to a desktop this machine lacks
    from=${tabs[$k]%-*} to=${tabs[$k]#*-}
    click $(((from + to) / 2)) $((py + 26))
    shot
    underlined() { (( $("$probe" rule "$work/shot.png" "$from" "$to" $((py + 31)) $((py + 36)) 251 197 6 60) >= 80 )); }
    eventually underlined || fail "section $section tab $((k + 1)): not underlined"
    (( section == 7 && k == 1 )) && continue  # category 17, the sample disc's empty one: nothing to mark
    eventually line1_marked || fail "section $section tab $((k + 1)): line 1 is not marked"
  done
done
kill -0 "$pid" || fail "the program ended"
(( failures == 0 )) && echo PASS
exit $((failures > 0))
