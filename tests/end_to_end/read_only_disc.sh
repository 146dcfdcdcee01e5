#!/usr/bin/env bash
# The real program on read-only media: a read-only copy of the sample disc, and (where this
# machine lets us mount one) an ISO 9660 image of it. The program works, and nothing on the disc
# (its current directory) is created or changed.
set -euo pipefail
binary=$1 disc=$2
if [[ -z "${INSIDE_XVFB:-}" ]]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM
work=$(mktemp -d)
mounted=
cleanup() {
  [[ -n "$mounted" ]] && umount "$mounted" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

snapshot() { (cd "$1" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort | sha256sum); }

browse() {  # browse DIR: start the program there, move through it, close it
  local dir=$1 px=$((129 + 1)) py=$((97 + 1 + 111))
  (cd "$dir" && exec "$binary") & local pid=$!
  timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
  sleep 0.5
  for section in 2 5 6 1; do
    xdotool mousemove --sync $((px + 45)) $((py + 47 + 32 * (section - 1) + 8)) click 1
    sleep 0.2
    xdotool key Down Down Page_Down
  done
  xdotool mousemove --sync $((129 + 1 + 748 + 27 + 7)) $((97 + 1 + 11 + 6)) click 1
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; echo "FAIL: still running in $dir"; return 1; fi
  wait "$pid"
}

check() {  # check LABEL DIR
  local before after
  before=$(snapshot "$2")
  browse "$2" || { echo "FAIL: $1: the program failed"; exit 1; }
  after=$(snapshot "$2")
  [[ "$before" == "$after" ]] || { echo "FAIL: $1: the disc changed"; exit 1; }
  echo "$1: works, nothing written"
}

cp -a "$disc" "$work/copy"
chmod -R a-w "$work/copy"
check "read-only folder" "$work/copy"

if command -v xorriso >/dev/null && xorriso -as mkisofs -quiet -J -R -o "$work/disc.iso" "$disc" 2>/dev/null; then
  mkdir -p "$work/iso"
  if mount -o loop,ro "$work/disc.iso" "$work/iso" 2>/dev/null; then
    mounted="$work/iso"
    check "ISO 9660 image" "$work/iso"
  else
    echo "ISO 9660 image: made, but this machine does not let us mount it; skipped"
  fi
fi
echo PASS
