#include "melody/sound_cookie.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace melody {

void neverWriteASoundCookie() {
  const char* given = std::getenv("PULSE_COOKIE");
  if (given && *given) return;
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::error_code error;
  for (const std::string& place : {config && *config ? std::string(config) + "/pulse/cookie" : std::string(),
                                   home && *home ? std::string(home) + "/.config/pulse/cookie" : std::string(),
                                   home && *home ? std::string(home) + "/.pulse-cookie" : std::string()}) {
    if (!place.empty() && std::filesystem::exists(place, error)) return;
  }
  setenv("PULSE_COOKIE", "/dev/null/disc-catalog-has-no-cookie", 1);
}

}  // namespace melody
