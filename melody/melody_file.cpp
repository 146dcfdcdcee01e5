/*
 * Finds a folder's first melody file and reads it whole through the disc, checking it as MIDI. The
 * folder overload finds the file and passes it to the entry overload, which enforces the size
 * limit before anything is opened.
 */
#include "melody/melody_file.h"

#include "disc/disc_names.h"
#include "disc/file_bytes.h"

namespace melody {

std::optional<disc::DiscEntry> firstMelodyAmong(const std::vector<disc::DiscEntry>& entries) {
  return disc::firstFileEndingIn(entries, {".mid", ".midi", ".kar"});
}

std::optional<disc::DiscEntry> firstMelodyIn(const disc::Disc& disc, const disc::DiscPath& folder) {
  // A missing path or a file path gives no melody rather than an error.
  if (!folder.exists() || !folder.folder) return std::nullopt;
  return firstMelodyAmong(disc.list(folder));
}

Melody readMelody(const disc::Disc& disc, const disc::DiscPath& folder) {
  const std::optional<disc::DiscEntry> file = firstMelodyIn(disc, folder);
  if (!file) throw MelodyError(MelodyError::Kind::NoMelody, "the item's folder holds no melody file");
  return readMelody(disc, *file);
}

Melody readMelody(const disc::Disc& disc, const disc::DiscEntry& file) {
  // The listed size is checked before opening; `readWhole` is given the same bound.
  if (file.size > kMaxMelodyBytes) {
    throw MelodyError(MelodyError::Kind::TooLarge, "the melody file holds " + std::to_string(file.size) + " bytes, more than the " +
                                                    std::to_string(kMaxMelodyBytes) + " any telephone melody comes near");
  }
  Melody melody;
  melody.name = file.name;
  disc::FileBytes bytes = disc::readWhole(*disc.open(file.path), kMaxMelodyBytes);
  melody.bytes.assign(bytes.data(), bytes.size());
  // `checkMidi` runs on the whole file, and its summary is kept with the bytes.
  melody.summary = checkMidi(melody.bytes);
  return melody;
}

}  // namespace melody
