#include "melody/melody_file.h"

#include <algorithm>
#include <array>

#include "disc/disc_names.h"
#include "disc/file_bytes.h"

namespace melody {
namespace {

bool isMelodyName(const std::string& name) {
  constexpr std::array<std::string_view, 3> kSuffixes{".mid", ".midi", ".kar"};
  return std::any_of(kSuffixes.begin(), kSuffixes.end(), [&](std::string_view s) { return disc::hasSuffix(name, s); });
}

}  // namespace

std::optional<disc::DiscEntry> firstMelodyIn(const disc::Disc& disc, const disc::DiscPath& folder) {
  if (!folder.exists() || !folder.folder) return std::nullopt;
  std::optional<disc::DiscEntry> first;
  for (disc::DiscEntry& entry : disc.list(folder)) {
    if (entry.folder || !isMelodyName(entry.name)) continue;
    if (!first || disc::nameBefore(entry.name, first->name)) first = std::move(entry);
  }
  return first;
}

Melody readMelody(const disc::Disc& disc, const disc::DiscPath& folder) {
  const std::optional<disc::DiscEntry> file = firstMelodyIn(disc, folder);
  if (!file) throw MelodyError(MelodyError::Kind::NoMelody, "the item's folder holds no melody file");
  return readMelody(disc, *file);
}

Melody readMelody(const disc::Disc& disc, const disc::DiscEntry& file) {
  if (file.size > kMaxMelodyBytes) {
    throw MelodyError(MelodyError::Kind::TooLarge, "the melody file holds " + std::to_string(file.size) + " bytes, more than the " +
                                                    std::to_string(kMaxMelodyBytes) + " any telephone melody comes near");
  }
  Melody melody;
  melody.name = file.name;
  disc::FileBytes bytes = disc::readWhole(*disc.open(file.path), kMaxMelodyBytes);
  melody.bytes.assign(bytes.data(), bytes.size());
  melody.summary = checkMidi(melody.bytes);
  return melody;
}

}  // namespace melody
