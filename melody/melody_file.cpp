#include "melody/melody_file.h"

#include <algorithm>
#include <array>

#include "disc/file_bytes.h"

namespace melody {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool endsWith(const std::string& name, std::string_view suffix) {
  return name.size() > suffix.size() &&
         std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) { return a == lower(b); });
}

bool isMelodyName(const std::string& name) {
  constexpr std::array<std::string_view, 3> kSuffixes{".mid", ".midi", ".kar"};
  return std::any_of(kSuffixes.begin(), kSuffixes.end(), [&](std::string_view s) { return endsWith(name, s); });
}

// Name order as a person sees it: letter case aside, then byte by byte.
bool before(const std::string& a, const std::string& b) {
  const auto folded = [](char x, char y) { return lower(x) < lower(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
  return a < b;
}

}  // namespace

std::optional<catalog::DiscEntry> firstMelodyIn(const catalog::Disc& disc, const catalog::DiscPath& folder) {
  if (!folder.exists() || !folder.folder) return std::nullopt;
  std::optional<catalog::DiscEntry> first;
  for (catalog::DiscEntry& entry : disc.list(folder)) {
    if (entry.folder || !isMelodyName(entry.name)) continue;
    if (!first || before(entry.name, first->name)) first = std::move(entry);
  }
  return first;
}

Melody readMelody(const catalog::Disc& disc, const catalog::DiscPath& folder) {
  const std::optional<catalog::DiscEntry> file = firstMelodyIn(disc, folder);
  if (!file) throw MelodyError(MelodyError::Kind::NoMelody, "the item's folder holds no melody file");
  return readMelody(disc, *file);
}

Melody readMelody(const catalog::Disc& disc, const catalog::DiscEntry& file) {
  if (file.size > kMaxMelodyBytes) {
    throw MelodyError(MelodyError::Kind::TooLarge, "the melody file holds " + std::to_string(file.size) + " bytes, more than the " +
                                                    std::to_string(kMaxMelodyBytes) + " any telephone melody comes near");
  }
  Melody melody;
  melody.name = file.name;
  catalog::FileBytes bytes = catalog::readWhole(*disc.open(file.path), kMaxMelodyBytes);
  melody.bytes.assign(bytes.data(), bytes.size());
  melody.summary = checkMidi(melody.bytes);
  return melody;
}

}  // namespace melody
