#pragma once
// The sound server's client library keeps an authentication cookie in ~/.config/pulse/cookie and
// makes one there when there is none (or wherever PULSE_COOKIE points, failing that), though a
// server of the user's own takes its clients by their user id and needs none. Where the user has
// no cookie, the library is given the program's own: a file of 256 bytes installed beside the
// melody module, which it reads and never writes.
#include <filesystem>

namespace melody {

// The program's cookie's file name, beside the melody module.
inline constexpr const char* kSoundCookie = "sound-cookie";

// Call at the start, before any thread: where PULSE_COOKIE is unset and neither
// $XDG_CONFIG_HOME/pulse/cookie (~/.config/pulse/cookie) nor ~/.pulse-cookie exists, PULSE_COOKIE
// names the program's cookie in `moduleFolder`, where it is. The programs the desktop opens for
// us inherit it.
void neverWriteASoundCookie(const std::filesystem::path& programFolder);

}  // namespace melody
