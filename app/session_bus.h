#pragma once
// The session bus is used where the desktop runs one: for the screen-reader bridge and the
// folder dialog's portal. Where none is announced, libdbus would "autolaunch" one through
// dbus-launch, which leaves a daemon running and writes under ~/.dbus; the program goes without
// both instead, silently.

namespace app {

// Call before anything reaches D-Bus (before the application object): where neither
// DBUS_SESSION_BUS_ADDRESS nor the user's bus socket ($XDG_RUNTIME_DIR/bus) announces a bus, the
// address is set to one that no transport takes, so that asking for the bus fails at once. The
// programs the desktop opens for us inherit it, and start no bus on our behalf either.
void neverStartASessionBus();

}  // namespace app
