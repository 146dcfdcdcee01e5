#pragma once
// The sectors of a disc image: an ISO file of 2,048-byte sectors, a raw image of 2,352- or
// 2,336-byte sectors, a BIN/CUE pair, or a Nero image; and the ISO 9660 volume found in them,
// whose folders iso_folders reads.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace disc {

inline constexpr uint32_t kSectorBytes = 2048;
// A folder larger than this is damage, not a folder of a CD (a CD holds 700 MB in all).
inline constexpr uint64_t kMaxFolderBytes = 16u << 20;
// Entries of one folder past this are not listed: far more than a CD's folder holds, and each
// listing stays a few megabytes however its records are forged.
inline constexpr size_t kMaxFolderEntries = 65536;

struct ImageEntry {
  std::string rawName;  // as the folder records it (Joliet's in UTF-8), what a path is looked up by
  std::string name;     // the name a person sees: a plain ISO name's ";1" version dropped
  bool folder = false;
  uint32_t extent = 0;  // the first sector
  uint64_t size = 0;
  std::string linkTarget;  // a Rock Ridge symbolic link's target; empty for others
  std::optional<timespec> modified;  // the record's date, where it holds one
};

class ImageSource {
 public:
  virtual ~ImageSource() = default;
  // `count` sectors from `first` into `into`; false when they cannot be read.
  virtual bool readSectors(uint32_t first, uint32_t count, char* into) = 0;
  // How many sectors the image can hold at the most: extents past this are damage.
  virtual uint64_t sectorLimit() const = 0;
  // The size and time of the file the sectors are read from (a cue sheet's track file, say);
  // empty for an image in memory.
  virtual std::string stamp() const { return {}; }
};

// What the volume descriptors say of the file system.
struct IsoVolume {
  uint32_t rootExtent = 0;
  uint32_t rootSize = 0;
  bool joliet = false;
  bool rockRidge = false;  // the primary tree's records carry Rock Ridge entries
  uint8_t suspSkip = 0;    // bytes of each record's system use area before those entries
};

struct OpenedImage {
  std::unique_ptr<ImageSource> source;
  IsoVolume volume;
};

// The usable entries of a folder, their display names set: names that cannot name a file and
// extents that run past the image (damage) are left out.
std::vector<ImageEntry> finishEntries(std::vector<ImageEntry> entries, uint64_t sectorLimit);

class ImageBytes;

// The kind is found from the content: a cue sheet, an ISO 9660 file system at sector 16 of
// 2,048-byte sectors, a Nero image (its footer), else one of raw frames. nullopt when it is none,
// or when its sectors hold no ISO 9660 file system.
std::optional<OpenedImage> openImageSource(const std::filesystem::path& file);
// The same for an image's bytes (no cue sheet: it names other files).
std::optional<OpenedImage> openImageSource(std::shared_ptr<const ImageBytes> bytes);

}  // namespace disc
