#pragma once
// Finding the emulator a Java game is played in, as front ends for old games find theirs: known
// file names in known places, looked at in this order, the first found taken; nothing is written.
//
//  1. The person's own command, the environment variable DISC_CATALOG_EMULATOR (a program and its
//     arguments, game_command.h), where it is set.
//  2. FreeJ2ME-Plus, FreeJ2ME, then MicroEmulator (each needs a Java runtime: $JAVA_HOME/bin/java,
//     else java in $PATH). For each: a wrapper script in $PATH (freej2me-plus, freej2me,
//     microemulator), else its JAR (freej2me-plus.jar, freej2me.jar, microemulator.jar, or a
//     versioned name such as freej2me-1.3.jar, the highest version first) in, in this order,
//     ~/Applications, ~/.local/share, ~/.local/bin, the home folder's own folders named after it,
//     /opt, /usr/local/share and /usr/share, each place itself or its folder named after the
//     emulator (any letter case: ~/Applications/FreeJ2ME/freej2me.jar).
//  3. RetroArch (retroarch in $PATH) with the FreeJ2ME core, freej2me_libretro.so, in RetroArch's
//     own core folder ($XDG_CONFIG_HOME/retroarch/cores) or Debian's libretro folders; the core
//     needs freej2me-lr.jar in RetroArch's system folder ($XDG_CONFIG_HOME/retroarch/system).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "emulator/persons_environment.h"

namespace emulator {

// The environment variable of the person's own command.
inline constexpr const char* kOwnCommandVariable = "DISC_CATALOG_EMULATOR";

struct Emulator {
  enum class Kind { Own, FreeJ2MEPlus, FreeJ2ME, MicroEmulator, RetroArch };
  Kind kind;
  std::string name;                 // as the window names it: "FreeJ2ME"; empty for Own
  std::filesystem::path program;    // what is run: java, a wrapper, retroarch; empty for Own
  std::filesystem::path file;       // the emulator's JAR, or RetroArch's core; empty for a wrapper and Own
  std::string ownCommand;           // Own: the variable's words
};

struct Search {
  std::optional<Emulator> found;
  // What was found but cannot be used, for the word that none is found ("freej2me.jar in
  // /opt/freej2me, but no Java runtime").
  std::vector<std::string> unusable;
};

Search findEmulator(const Environment& environment);

// `name` as $PATH finds an executable file of that name, or nothing. A name with a slash is
// taken as it stands, where it is an executable file.
std::optional<std::filesystem::path> inPath(const std::string& name, const Environment& environment);

}  // namespace emulator
