# Sourced by the end-to-end checks: what the real window's list shows, read from a screenshot.
#   filled_lines PROBE SHOT   the number of list lines, from the top, that show a title

# The content panel's origin on the screen: the window at 129, 97, its 1-pixel frame, the header.
list_px=$((129 + 1)) list_py=$((97 + 1 + 111))

line_top() { echo $((46 + 17 * ($1 - 1) + ($1 >= 7) + ($1 >= 19))); }

filled_lines() {
  local probe=$1 shot=$2 n plain amber
  for n in $(seq 1 25); do
    plain=$("$probe" count "$shot" $((list_px + 192)) $((list_py + $(line_top "$n"))) 280 16 26 0 0 60)
    amber=$("$probe" count "$shot" $((list_px + 192)) $((list_py + $(line_top "$n"))) 280 16 251 197 6 40)
    (( plain + amber > 8 )) || { echo $((n - 1)); return; }
  done
  echo 25
}

# Waits for the program's window, then until its list shows `want` titles (a few seconds at most).
wait_for_lines() {  # wait_for_lines PROBE PID WANT SHOT
  local probe=$1 pid=$2 want=$3 shot=$4 got=
  timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null || return 1
  for _ in $(seq 1 20); do
    sleep 0.3
    import -window root "$shot"
    got=$(filled_lines "$probe" "$shot")
    [[ "$got" == "$want" ]] && return 0
  done
  echo "the list shows $got titles, expected $want" >&2
  return 1
}
