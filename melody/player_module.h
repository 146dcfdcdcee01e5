#pragma once
// Loads the melody module off the window's thread (it brings FluidSynth, Qt Multimedia and the
// sound server's library, tens of milliseconds of loading) and hands its maker back on the
// thread of `context`.
#include <QObject>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "melody/melody_player.h"

namespace melody {

// The module's file name, and where it is installed below the prefix's library folder.
inline constexpr const char* kMelodyModule = "disc-catalog-melody.so";

// Where the module and its files are looked for: beside the program (its build folder), then
// `../<libdir>/disc-catalog/`, as installed.
std::vector<std::filesystem::path> modulePlaces(const std::filesystem::path& programFolder);

// Loads the module from the first of those places that has it. `done` gets the maker, or none and why.
void loadMelodyModule(QObject* context, std::function<void(MakeMelodyPlayer make, const std::string& why)> done);

// The program's last step, once its windows are gone: `status`, returned from main. Once the
// module was loaded the program ends here instead, its statics left as they are: the sound
// server's connection, torn down after a server that went away (a session that ended), aborts in
// libpulse. Nothing is left to write by then.
int endOfProgram(int status);

}  // namespace melody
