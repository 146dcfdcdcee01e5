/*
 * Sets PULSE_COOKIE to the program's own cookie only where the user has none: a non-empty
 * PULSE_COOKIE, or an existing cookie at any of the three usual places, leaves the environment as
 * it is. Otherwise the first module place holding a file of at least 256 bytes is named.
 */
#include "melody/sound_cookie.h"

#include <cstdlib>
#include <string>

#include "melody/player_module.h"

namespace melody {

void neverWriteASoundCookie(const std::filesystem::path& programFolder) {
  const char* given = std::getenv("PULSE_COOKIE");
  if (given && *given) return;
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::error_code error;
  for (const std::string& place : {config && *config ? std::string(config) + "/pulse/cookie" : std::string(),
                                   home && *home ? std::string(home) + "/.config/pulse/cookie" : std::string(),
                                   home && *home ? std::string(home) + "/.pulse-cookie" : std::string()}) {
    // Where exists fails, the place counts as absent.
    if (!place.empty() && std::filesystem::exists(place, error)) return;
  }
  for (const std::filesystem::path& folder : modulePlaces(programFolder)) {
    const std::filesystem::path cookie = folder / kSoundCookie;
    // A missing file sets `error`, so only a readable size of at least 256 bytes is taken.
    if (std::filesystem::file_size(cookie, error) >= 256 && !error) {
      setenv("PULSE_COOKIE", cookie.c_str(), 1);
      return;
    }
  }
}

}  // namespace melody
