#!/usr/bin/env bash
# The real program starts a real Java game in a real emulator: FreeJ2ME (built for the tests, see
# its README) put where the program looks for it in a home of the check's own, and the smallest
# MIDlet on a folder disc and on an ISO. F5 and the item menu's entry start it; the MIDlet must
# say MIDLET STARTED, from the emulator started in its own folder with the screen the game's
# descriptor states, and nothing may be written on the disc.
# Where the emulators' folder, a Java runtime or the X tools are missing, it says so and skips (77).
set -euo pipefail
binary=$(realpath "$1") emulators=${DISC_CATALOG_TEST_EMULATORS:-$2}
[[ -f "$emulators/freej2me.jar" && -f "$emulators/hello-midlet/hello.jar" ]] ||
  { echo "SKIP: no FreeJ2ME and hello MIDlet at $emulators: no real emulator to start"; exit 77; }
real_java=$(command -v java || true)
[[ -n "$real_java" ]] || { echo "SKIP: no Java runtime here: FreeJ2ME cannot run"; exit 77; }
for tool in xvfb-run xdotool xorriso; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool here"; exit 77; }
done
if [[ -z "${INSIDE_XVFB:-}" ]]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM

work=$(mktemp -d)
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
  while read -r pid; do kill "$pid" 2>/dev/null || true; done < <(cat "$work/java-pids" 2>/dev/null)
  wait 2>/dev/null || true
  [[ -n "${KEEP_WORK:-}" ]] && echo "work: $work" || rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The home: FreeJ2ME in ~/Applications/FreeJ2ME, and a Java runtime ($JAVA_HOME) that records how
# it was started before it runs the real one, the emulator's output kept in a log.
home="$work/Дом с пробелом"
mkdir -p "$home/Applications/FreeJ2ME" "$work/jdk/bin" "$work/cache"
cp "$emulators/freej2me.jar" "$home/Applications/FreeJ2ME/"
cat >"$work/jdk/bin/java" <<WRAPPER
#!/bin/sh
echo \$\$ >>"$work/java-pids"
{ echo start; pwd; for a in "\$@"; do echo "\$a"; done; } >>"$work/starts"
env >"$work/environment"
exec "$real_java" "\$@" >>"$work/emulator.log" 2>&1
WRAPPER
chmod +x "$work/jdk/bin/java"

# The disc: one Java game, its JAD stating the screen it was made for.
disc="$work/disc"
mkdir -p "$disc/DB" "$disc/Data/Java/Data/Hello"
for f in dbsoft.mob dbinstruktion.mob dbMIDI.mob dbArticles.mob AboutManual.mob AboutMIDI.mob; do : >"$disc/DB/$f"; done
printf '1@Hello@Hello@The smallest MIDlet\r\n' >"$disc/DB/dbjava.mob"
for i in $(seq 1 42); do printf 'Caption %d\r\n' "$i" >>"$disc/DB/Menu.mob"; done
cp "$emulators/hello-midlet/hello.jar" "$disc/Data/Java/Data/Hello/"
{ cat "$emulators/hello-midlet/hello.jad"; printf 'Nokia-MIDlet-Original-Display-Size: 176x208\r\n'; } >"$disc/Data/Java/Data/Hello/hello.jad"
xorriso -as mkisofs -quiet -J -R -o "$work/disc.iso" "$disc" 2>/dev/null
before=$(cd "$disc" && find . -printf '%p %s %T@\n' | sort)

started() { grep -c "MIDLET STARTED" "$work/emulator.log" 2>/dev/null || true; }
wait_started() {  # wait_started COUNT
  for _ in $(seq 1 300); do
    (( $(started) >= $1 )) && return 0
    sleep 0.1
  done
  return 1
}
# The last start's lines: its folder, then its arguments.
last_start() { awk '/^start$/ { n++; delete a; i = 0; next } { a[i++] = $0 } END { for (k = 0; k < i; k++) print a[k] }' "$work/starts"; }

run() {  # run DISC-ARGUMENT
  # No session bus and no time zone named: the program sets both for itself, the emulator gets neither.
  env -u TZ -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR HOME="$home" XDG_CACHE_HOME="$work/cache" JAVA_HOME="$work/jdk" \
    PATH=/usr/bin:/bin "$binary" "$1" & program_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1)
  [[ -n "$window" ]] || { fail "no window"; return 1; }
  sleep 1  # the first activation
}

check_start() {  # check_START WHAT JAR-PATTERN
  local what=$1 pattern=$2
  mapfile -t start < <(last_start)
  [[ "${start[0]}" == "$home/Applications/FreeJ2ME" ]] || fail "$what: started in ${start[0]}, not the emulator's own folder"
  [[ "${start[1]} ${start[2]}" == "-jar $home/Applications/FreeJ2ME/freej2me.jar" ]] || fail "$what: ${start[*]}"
  [[ "${start[3]}" == file://* && "${start[3]}" == *$pattern* ]] || fail "$what: the game's JAR as ${start[3]}"
  [[ "${start[4]} ${start[5]}" == "176 208" ]] || fail "$what: the screen ${start[4]}x${start[5]}, not the JAD's 176x208"
}

# A folder disc: F5, then the menu's entry (Down skips the disabled entries: the folder, the game).
run "$disc"
xdotool key --window "$window" F5
wait_started 1 || fail "F5: the MIDlet did not start: $(tail -3 "$work/emulator.log" 2>/dev/null)"
check_start "F5" "/Data/Java/Data/Hello/hello.jar"
grep -q "^HOME=$home\$" "$work/environment" || fail "the emulator's environment is not the person's"
! grep -qE "^(TZ|DBUS_SESSION_BUS_ADDRESS)=" "$work/environment" || fail "the emulator got what the program set for itself: $(grep -E '^(TZ|DBUS)' "$work/environment")"
# Its first seconds over (a press meanwhile starts nothing more); the emulator's window took the
# focus: it is given back, as a click on ours would.
sleep 3
xdotool windowfocus --sync "$window"
xdotool key shift+F10
sleep 1
xdotool key Down Down Return
wait_started 2 || fail "the menu's entry: the MIDlet did not start a second time"
check_start "the menu" "/Data/Java/Data/Hello/hello.jar"
kill "$program_pid"; wait "$program_pid" 2>/dev/null || true; program_pid=""
[[ "$(cd "$disc" && find . -printf '%p %s %T@\n' | sort)" == "$before" ]] || fail "something was written on the disc"
ls "$home/Applications/FreeJ2ME/config" >/dev/null 2>&1 || fail "FreeJ2ME kept no config/ in its own folder"

# An image: the item's folder copied into the cache, the game started from there.
run "$work/disc.iso"
xdotool key --window "$window" F5
wait_started 3 || fail "from the image: the MIDlet did not start"
check_start "the image" "/cache/disc-catalog/"
echo "MIDLET STARTED $(started) times; $failures failures"
exit $(( failures > 0 ))
