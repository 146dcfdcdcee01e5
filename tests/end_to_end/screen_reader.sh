#!/usr/bin/env bash
# The real program as a screen reader sees it: under Xvfb, with a D-Bus session and the AT-SPI
# bus of its own, the object AT-SPI reports as focused is the list's chosen line, and after Down
# it is the next title. Read with pyatspi, as Orca reads Qt programs.
set -euo pipefail
binary=$(realpath "$1") disc=$(realpath "$2") first=$3 second=$4
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z "${INSIDE_SESSION:-}" ]]; then
  # Two Xvfb servers starting at once can leave one of them without its display: such a run is
  # made once more.
  for attempt in 1 2; do
    status=0
    INSIDE_SESSION=1 dbus-run-session -- xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@" || status=$?
    [[ $status == 3 ]] || exit "$status"
    echo "no display on attempt $attempt"
  done
  exit 1
fi
xdotool getdisplaygeometry >/dev/null 2>&1 || exit 3
unset QT_QPA_PLATFORM
/usr/libexec/at-spi-bus-launcher --launch-immediately & launcher=$!
# A folder is the disc as the current directory; an image file is given as the argument.
disc_argument=()
if [[ -f "$disc" ]]; then disc_argument=("$disc"); else cd "$disc"; fi
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$binary" "${disc_argument[@]}" & pid=$!
trap 'kill "$pid" "$launcher" 2>/dev/null || true' EXIT
timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
failures=0
expect_focused() {  # expect_focused TITLE
  local seen=
  for _ in $(seq 1 20); do
    seen=$(/usr/bin/python3 "$here/at_spi_focus.py" disc-catalog) || true
    [[ "$seen" == "list item"$'\t'"$1" ]] && { echo "focused: $seen"; return 0; }
    sleep 0.3
  done
  echo "FAIL: focused '$seen', expected the list item '$1'"
  failures=$((failures + 1))
}
expect_focused "$first"
xdotool key Down
expect_focused "$second"
(( failures == 0 )) && echo PASS
exit $((failures > 0))
