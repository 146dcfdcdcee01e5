#pragma once
// The sound server's client library keeps an authentication cookie in ~/.config/pulse/cookie and
// makes one there when there is none, though a server of the user's own takes its clients by their
// user id and needs none. Where the user has no cookie, the library is pointed at a path that can
// never be made, so that playing a melody writes nothing.

namespace melody {

// Call at the start, before any thread: where PULSE_COOKIE is unset and neither
// $XDG_CONFIG_HOME/pulse/cookie (~/.config/pulse/cookie) nor ~/.pulse-cookie exists, PULSE_COOKIE is
// set to a path below /dev/null. The programs the desktop opens for us inherit it.
void neverWriteASoundCookie();

}  // namespace melody
