#!/usr/bin/env bash
# The real program's command line: the refusals and --help/--version need no display and print
# what they should with the right exit status; a disc given as the argument (in any letter case
# of its names) or as the current directory is the disc whose titles the window lists.
set -euo pipefail
binary=$(realpath "$1") sample=$(realpath "$2") probe=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A disc of `count` titles in category 1, its DB files named in `case` letter case.
make_disc() {  # make_disc DIR COUNT lower|upper|design
  local dir=$1 count=$2 names=$3 db=DB i
  local files=(dbsoft.mob dbjava.mob dbinstruktion.mob dbMIDI.mob dbArticles.mob Menu.mob AboutManual.mob AboutMIDI.mob)
  [[ $names == lower ]] && db=db
  mkdir -p "$dir/$db"
  for f in "${files[@]}"; do
    [[ $names == lower ]] && f=${f,,}
    [[ $names == upper ]] && f=${f^^}
    : >"$dir/$db/$f"
  done
  local soft="$dir/$db/dbsoft.mob" menu="$dir/$db/Menu.mob"
  [[ $names == lower ]] && soft="$dir/$db/dbsoft.mob" menu="$dir/$db/menu.mob"
  [[ $names == upper ]] && soft="$dir/$db/DBSOFT.MOB" menu="$dir/$db/MENU.MOB"
  for i in $(seq 1 "$count"); do printf '1@Title %02d@F%02d@About\r\n' "$i" "$i" >>"$soft"; done
  for i in $(seq 1 42); do printf 'Caption %d\r\n' "$i" >>"$menu"; done
}
make_disc "$work/four" 4 design
make_disc "$work/seven upper" 7 upper
: >"$work/a file"

# Refusals, help and version: no display at all.
refusal() {  # refusal WANTED-STATUS STDERR-PATTERN ARGS...
  local want=$1 pattern=$2 status=0
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$binary" "$@" >"$work/out" 2>"$work/err" || status=$?
  [[ $status == "$want" ]] || fail "$*: exit status $status, expected $want"
  grep -q -- "$pattern" "$work/err" || fail "$*: stderr $(cat "$work/err")"
  (( $(wc -l <"$work/err") == 1 )) || fail "$*: more than one line on stderr"
  [[ ! -s "$work/out" ]] || fail "$*: printed on stdout"
}
refusal 2 "no such folder or disc image" "$work/none"
refusal 2 "a file: not a disc image" "$work/a file"
refusal 2 "one disc folder at most" "$work/four" "$work/seven upper"
refusal 2 "Unknown option" --no-such-option
refusal 2 "Try 'disc-catalog --help'.\$" --no-such-option
# No display: one line, not an abort.
refusal 2 "no display found" "$work/four"
status=0; env -u WAYLAND_DISPLAY DISPLAY=:977 QT_QPA_PLATFORM= "$binary" "$work/four" >"$work/out" 2>"$work/err" || status=$?
[[ $status == 2 && $(wc -l <"$work/err") == 1 ]] && grep -q "no display found" "$work/err" ||
  fail "an unreachable display: status $status, stderr $(cat "$work/err")"
# Qt's own options are Qt's: the window runs on until it is ended.
status=0; timeout 3 env -u DISPLAY QT_QPA_PLATFORM= "$binary" -platform offscreen "$work/four" >/dev/null 2>&1 || status=$?
[[ $status == 124 ]] || fail "-platform offscreen: exit status $status"
# --check and --list need no display: the sample disc's deliberate oddities (ten in its databases, five Java
# suites a phone would refuse) are faults (status 1).
status=0; env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$binary" --check "$sample" >"$work/out" 2>"$work/err" || status=$?
[[ $status == 1 ]] && grep -q "^summary: 15 faults" "$work/out" && [[ ! -s "$work/err" ]] || fail "--check: $status $(tail -1 "$work/out")"
status=0; env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$binary" --list --format json "$sample" >"$work/out" 2>"$work/err" || status=$?
[[ $status == 0 ]] && python3 -c 'import json, sys; sys.exit(len(json.load(open(sys.argv[1]))) < 100)' "$work/out" || fail "--list: $status"
# --search over the folder that holds both discs: one line a find, the disc first; status 1 without.
status=0; env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$binary" --search "title 0" "$work" >"$work/out" 2>"$work/err" || status=$?
[[ $status == 0 && $(wc -l <"$work/out") == 11 ]] && grep -q "^$work/seven upper: Caption 1 › Caption 2, category 1, item 7: Title 07 \[" "$work/out" ||
  fail "--search: $status $(head -3 "$work/out") $(cat "$work/err")"
status=0; env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$binary" --search "nothing like it" "$work/four" >"$work/out" 2>&1 || status=$?
[[ $status == 1 && ! -s "$work/out" ]] || fail "--search without finds: $status"
status=0; env -u DISPLAY QT_QPA_PLATFORM= "$binary" --help-all >"$work/out" 2>&1 || status=$?
[[ $status == 0 ]] && grep -q -- "-platform" "$work/out" || fail "--help-all: $status $(head -3 "$work/out")"
status=0; env -u DISPLAY QT_QPA_PLATFORM= "$binary" --help >"$work/out" 2>&1 || status=$?
[[ $status == 0 ]] && grep -q -- "--find-disc" "$work/out" && grep -q "Alt+1" "$work/out" || fail "--help: $status $(head -3 "$work/out")"
status=0; version=$(env -u DISPLAY QT_QPA_PLATFORM= "$binary" --version) || status=$?
[[ $status == 0 && $version =~ ^disc-catalog\ [0-9]+\.[0-9]+ ]] || fail "--version: $status $version"

# The window: which disc it lists.
if [[ -z "${DISPLAY:-}" ]]; then
  exec_xvfb=(xvfb-run -a -s "-screen 0 1024x768x24")
else
  exec_xvfb=()
fi
cat >"$work/windows.sh" <<SCRIPT
set -uo pipefail
source "$here/list_lines.sh"
unset QT_QPA_PLATFORM
failures=0
shows() {  # shows DIR WANT ARGS...: starts the program in DIR and counts the titles it lists
  local dir=\$1 want=\$2; shift 2
  (cd "\$dir" && exec "$binary" "\$@") & local pid=\$!
  wait_for_lines "$probe" "\$pid" "\$want" "$work/shot.png" || { echo "FAIL: in \$dir with \$*"; failures=\$((failures + 1)); }
  kill "\$pid" 2>/dev/null; wait "\$pid" 2>/dev/null
}
shows "$work/four" 4
shows / 4 "$work/four"
shows "$work" 7 "$work/seven upper"
shows / 25 "$sample"
exit \$failures
SCRIPT
"${exec_xvfb[@]}" bash "$work/windows.sh" || failures=$((failures + $?))
(( failures == 0 )) && echo PASS
exit $((failures > 0))
