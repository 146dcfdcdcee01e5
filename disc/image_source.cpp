#include "disc/image_source.h"

#include <algorithm>

#include "disc/cue_sheet.h"
#include "disc/image_bytes.h"
#include "disc/iso_folders.h"
#include "disc/raw_frames.h"

namespace disc {
namespace {

namespace fs = std::filesystem;

std::string displayName(std::string raw) {
  // "FOTO.JPG;1": the version is no part of the name; nor is the dot of "README.;1".
  if (const size_t semicolon = raw.rfind(';'); semicolon != std::string::npos && semicolon + 1 < raw.size() &&
                                               std::all_of(raw.begin() + static_cast<std::ptrdiff_t>(semicolon) + 1,
                                                           raw.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    raw.resize(semicolon);
  }
  if (raw.size() > 1 && raw.back() == '.') raw.pop_back();
  return raw;
}

bool usableName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::vector<ImageEntry> finishEntries(std::vector<ImageEntry> entries, uint64_t sectorLimit) {
  std::vector<ImageEntry> out;
  for (ImageEntry& entry : entries) {
    entry.name = displayName(entry.rawName);
    if (!usableName(entry.rawName) || !usableName(entry.name)) continue;
    // An extent past the end of the image cannot be read; a folder of absurd size is damage.
    const uint64_t sectors = (entry.size + kSectorBytes - 1) / kSectorBytes;
    if (uint64_t{entry.extent} + sectors > sectorLimit) continue;
    if (entry.folder && entry.size > kMaxFolderBytes) continue;
    out.push_back(std::move(entry));
  }
  return out;
}

std::optional<OpenedImage> openImageSource(const fs::path& file) {
  if (looksLikeCueSheet(file)) {
    // The sheet's first data track, read from the file the sheet names.
    const std::optional<CueTrack> track = cueSheetDataTrack(file);
    return track ? openCueTrack(file, *track) : std::nullopt;
  }
  return openImageSource(openImageFile(file));
}

std::optional<OpenedImage> openImageSource(std::shared_ptr<const ImageBytes> bytes) {
  if (!bytes || bytes->size() < 17 * kSectorBytes) return std::nullopt;  // not even the volume descriptor
  // An ISO file; also a Nero image whose data track starts the file, its tables at the end.
  if (auto iso = openIsoFile(bytes)) return iso;
  // A Nero image whose data track is elsewhere, found from the image's own tables, every size and
  // offset in them checked.
  if (auto nero = openNeroImage(bytes)) return nero;
  // Raw frames without their cue sheet.
  return openRawFrames(std::move(bytes));
}

}  // namespace disc
