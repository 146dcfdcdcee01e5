#pragma once
// An item's melody: the first melody file of its folder (.mid, .midi, .kar, in name order, letter
// case aside), read through the disc layer, from a folder disc and an image alike, and checked.
#include <optional>
#include <string>
#include <vector>

#include "disc/disc.h"
#include "melody/midi_check.h"

namespace melody {

// The folder's first melody file, or nothing where it holds none.
std::optional<disc::DiscEntry> firstMelodyIn(const disc::Disc& disc, const disc::DiscPath& folder);
// The same among a folder's entries, listed already.
std::optional<disc::DiscEntry> firstMelodyAmong(const std::vector<disc::DiscEntry>& entries);

struct Melody {
  std::string name;   // the file's name, as the disc spells it
  std::string bytes;  // the whole file
  MidiSummary summary;
};

// The melody of the folder, read and checked. Throws MelodyError (NoMelody, Damaged) or the disc's
// CatalogueError.
Melody readMelody(const disc::Disc& disc, const disc::DiscPath& folder);
// The same, of the melody file `file` (firstMelodyIn's answer).
Melody readMelody(const disc::Disc& disc, const disc::DiscEntry& file);

}  // namespace melody
