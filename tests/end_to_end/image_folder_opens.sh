#!/usr/bin/env bash
# An item's folder opened from a disc image: Enter on the chosen item hands the desktop a copy of
# the folder in the cache (XDG_CACHE_HOME/disc-catalog/<image>/<path on the disc>) holding the
# folder's files; a second Enter reuses that copy; nothing is written anywhere else.
# BUS=private or BUS=none: on a session bus of its own, or with none (session_bus.sh).
set -euo pipefail
binary=$(realpath "$1") iso=$(realpath "$2")
source "$(dirname "$0")/session_bus.sh"
if [[ -z "${INSIDE_XVFB:-}" ]]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work" "${BUS_STAND_IN:-}"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/cache"
# The desktop's opener, standing in: it notes what it was asked to open.
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

env PATH="$work/bin:$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/cache" \
  "$binary" "$iso" & pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
[[ -n "$window" ]] || { echo "FAIL: no window"; exit 1; }
sleep 1
for _ in 1 2; do
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --delay 100 Return
  for _ in $(seq 1 50); do [[ -s "$work/opened" ]] && break; sleep 0.1; done
  sleep 0.5
done
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[[ -s "$work/opened" ]] || { echo "FAIL: nothing was opened"; exit 1; }
cat "$work/opened"
(( $(wc -l <"$work/opened") == 2 )) || fail "expected two opens"
url=$(head -n 1 "$work/opened")
folder=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(urllib.parse.urlparse(sys.argv[1]).path))' "$url")
[[ "$folder" == "$work/cache/disc-catalog/"*"/Data/Java/Data/"* ]] || fail "opened $folder"
[[ -d "$folder" ]] && ls "$folder" | grep -q . || fail "the copy $folder is empty"
[[ "$(sort -u "$work/opened" | wc -l)" == 1 ]] || fail "the second open was another folder"
find "$work/cache/disc-catalog" -name '*.part-*' | grep -q . && fail "a partial copy was left"
left=$(find "$work/home" -mindepth 1 | head -n 3)
[[ -z "$left" ]] || fail "wrote $left"
bus_check || failures=$((failures + 1))
(( failures == 0 )) && echo PASS
exit $((failures > 0))
