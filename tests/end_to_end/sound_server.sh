# Sourced by the checks that play: a PulseAudio of the check's own with a null sink named
# "silent", its socket in "$work/runtime" (made by the caller, mode 700), so that what the program
# plays can be recorded from the sink's monitor. Sets server_pid and PULSE_SERVER; where no server
# would start, says so and skips (status 77).
start_sound_server() {
  mkdir -p -m 700 "$work/server-home"
  cat >"$work/sound.pa" <<CONFIG
load-module module-null-sink sink_name=silent rate=44100
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/runtime/native
set-default-sink silent
CONFIG
  # The server would ask for a session bus where none is announced, and libdbus would start one
  # through dbus-launch: it is told there is none.
  HOME=$work/server-home XDG_RUNTIME_DIR=$work/runtime DBUS_SESSION_BUS_ADDRESS=disabled: \
    pulseaudio -n -F "$work/sound.pa" --daemonize=no --exit-idle-time=-1 \
    --disable-shm=yes --use-pid-file=no --system=no >"$work/server.log" 2>&1 &
  server_pid=$!
  export PULSE_SERVER=unix:$work/runtime/native
  for _ in $(seq 1 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  if ! pactl info >/dev/null 2>&1; then
    echo "SKIP: the sound server would not start here"; tail -n 5 "$work/server.log"; exit 77
  fi
}
