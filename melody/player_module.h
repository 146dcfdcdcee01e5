#pragma once
// Loads the melody module off the window's thread (it brings FluidSynth, Qt Multimedia and the
// sound server's library, tens of milliseconds of loading) and hands its maker back on the
// thread of `context`.
#include <QObject>

#include <functional>
#include <string>

#include "melody/melody_player.h"

namespace melody {

// The module's file name, and where it is installed below the prefix's library folder.
inline constexpr const char* kMelodyModule = "disc-catalog-melody.so";

// Looks beside the program (its build folder) and then in `../<libdir>/disc-catalog/`, as
// installed. `done` gets the maker, or none and why.
void loadMelodyModule(QObject* context, std::function<void(MakeMelodyPlayer make, const std::string& why)> done);

}  // namespace melody
