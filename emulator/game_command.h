#pragma once
// The command that plays a game in an emulator: a program and its arguments, run without a shell,
// in the emulator's own folder (FreeJ2ME keeps its settings and saves in config/ under the folder
// it starts in: never the disc, never the cache). The game is always an argument of an emulator:
// its JAR is never run with `java -jar` itself (a JAR with a Main-Class would run as a desktop
// program).
//
// The person's own command (DISC_CATALOG_EMULATOR) is split into words as a shell would split
// them, with '…' and "…" quoting and \ escaping, but nothing expanded; in each word %f is the
// game's JAR, %d its JAD (the JAR where it has none), %w and %h the screen's width and height in
// pixels, %% a %.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/emulator_search.h"

namespace emulator {

struct Screen {
  int width = 240, height = 320;  // where the game states none
  bool operator==(const Screen&) const = default;
};

// The size a descriptor states ("176x208", "176,208", "240 × 320"), where it is a plausible one.
std::optional<Screen> screenOf(std::string_view stated);

struct Game {
  std::filesystem::path jar;
  std::optional<std::filesystem::path> jad;
  Screen screen;
};

struct Command {
  std::filesystem::path program;   // absolute
  std::vector<std::string> arguments;  // after the program's own name
  std::filesystem::path folder;    // where it starts
};

// The command, or nothing with `why` said (in Russian) where there is none: a person's command
// that cannot be split or whose program is not found, or one that would run the game's JAR
// itself.
std::optional<Command> commandFor(const Emulator& emulator, const Game& game, const Environment& environment, std::string& why);

// The words of a command line, as a shell splits them without expanding anything; nothing where a
// quote is left open.
std::optional<std::vector<std::string>> splitWords(std::string_view line);

// file:///… with every byte but the unreserved ones and '/' percent-encoded.
std::string fileUrl(const std::filesystem::path& path);

}  // namespace emulator
