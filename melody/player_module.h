#pragma once
// Loads the melody module, which brings FluidSynth, Qt Multimedia and the sound server's
// library: tens of milliseconds of loading, which the window has done off its thread.
#include <filesystem>
#include <string>
#include <vector>

#include "melody/melody_player.h"

namespace melody {

// The module's file name, and where it is installed below the prefix's library folder.
inline constexpr const char* kMelodyModule = "disc-catalog-melody.so";

// Where the module and its files are looked for: beside the program (its build folder), then
// `../<libdir>/disc-catalog/`, as installed.
std::vector<std::filesystem::path> modulePlaces(const std::filesystem::path& programFolder);

// The module's files in those places for this program, first to try first.
std::vector<std::filesystem::path> melodyModuleFiles();

struct MelodyModule {
  MakeMelodyPlayer make = nullptr;
  std::string why;  // where make is none: why
};
// Loads the module from the first of `files` that has it. Any thread.
MelodyModule loadMelodyModule(const std::vector<std::filesystem::path>& files);

// The program's last step, once its windows are gone: `status`, returned from main. Once the
// module was loaded the program ends here instead, its statics left as they are: the sound
// server's connection, torn down after a server that went away (a session that ended), aborts in
// libpulse. Nothing is left to write by then.
int endOfProgram(int status);

}  // namespace melody
