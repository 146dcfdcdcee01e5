# Sourced by the checks that reach D-Bus (the screen-reader bridge, the portal), so that they
# give one answer on any machine, whether or not it runs a session bus or has dbus-launch:
#   BUS=private  the check runs on a session bus of its own (dbus-run-session);
#   BUS=none     there is no bus at all, and a dbus-launch that notes each call stands first on
#                PATH: the program must go without the bus and never have one started (libdbus
#                "autolaunches" a bus through dbus-launch where none is announced).
# bus_check, called at the end, fails the check when a bus was asked for.
case "${BUS:-none}" in
  private)
    if [[ -z "${INSIDE_PRIVATE_BUS:-}" ]]; then
      command -v dbus-run-session >/dev/null || { echo "no dbus-run-session: scripts/setup installs dbus"; exit 1; }
      INSIDE_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
    fi
    bus_check() { return 0; }
    ;;
  none)
    if [[ -z "${BUS_STAND_IN:-}" ]]; then
      BUS_STAND_IN=$(mktemp -d)
      export BUS_STAND_IN
      printf '#!/bin/sh\necho "dbus-launch $*" >>"%s/called"\nexit 1\n' "$BUS_STAND_IN" >"$BUS_STAND_IN/dbus-launch"
      chmod +x "$BUS_STAND_IN/dbus-launch"
      export PATH="$BUS_STAND_IN:$PATH"
      mkdir -m 700 "$BUS_STAND_IN/runtime"
      export XDG_RUNTIME_DIR="$BUS_STAND_IN/runtime"  # no "bus" socket there
      unset DBUS_SESSION_BUS_ADDRESS DBUS_STARTER_ADDRESS DBUS_STARTER_BUS_TYPE
    fi
    bus_check() {
      if [[ -e "$BUS_STAND_IN/called" ]]; then
        echo "FAIL: a session bus was asked for: $(head -n 1 "$BUS_STAND_IN/called")"
        return 1
      fi
    }
    ;;
  *) echo "BUS=$BUS: private or none"; exit 1 ;;
esac
