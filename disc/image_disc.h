#pragma once
// A disc inside an image file, read in place: no mount, no helper, nothing held in memory but the
// folders looked at and the bytes asked for. The rules of the disc's paths are those of every
// disc; a Rock Ridge link is followed while it stays on the image, and one that leads off its
// root is a missing file (there is no host path at all).
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "disc/disc.h"
#include "disc/image_bytes.h"
#include "disc/image_source.h"

namespace disc {

class ImageDisc : public Disc {
 public:
  // Throws CatalogueError with a sentence for the person when the file is no disc image.
  explicit ImageDisc(const std::filesystem::path& file);
  // An image held in memory, known by `name`.
  ImageDisc(std::shared_ptr<const ImageBytes> bytes, const std::string& name);

  std::unique_ptr<DiscFile> open(const DiscPath& path) const override;
  std::vector<DiscEntry> list(const DiscPath& folder) const override;
  // Made at the first call (only a copy to the cache asks), from the volume's own sectors.
  std::string identity() const override;
  bool onHost() const override { return false; }
  uint64_t capacity() const override { return source_->sectorLimit() * kSectorBytes; }

  // Sectors for the files opened here; any thread.
  bool readSectors(uint32_t first, uint32_t count, char* into) const;

 protected:
  DiscPath rootPath() const override;
  Step step(const DiscPath& folder, const std::string& name) const override;

 private:
  // An entry's path; its place is its first sector.
  static DiscPath entryPath(const std::string& found, bool folder, uint32_t extent, uint64_t size,
                            std::optional<timespec> modified = std::nullopt);
  using Listing = std::shared_ptr<const std::vector<ImageEntry>>;
  // The entries of the folder at `extent`, read once however many paths lead there (a damaged
  // image's folders may hold themselves); null when it cannot be read.
  Listing folderAt(uint32_t extent, uint64_t size) const;
  Listing root() const { return folderAt(volume_.rootExtent, volume_.rootSize); }
  Listing listingOf(const DiscPath& folder) const;
  void take(std::optional<OpenedImage> opened, const std::string& name);

  std::unique_ptr<ImageSource> source_;
  IsoVolume volume_;
  std::string identityName_;  // the image's file name
  std::string identityFile_;  // its size and time, where it is a file
  mutable std::once_flag identityMade_;
  mutable std::string identity_;
  // Reads go one at a time (a source's handle is not shared between threads); the folders read
  // have a lock of their own, so a path among them is resolved without waiting for a read.
  mutable std::mutex reading_;
  mutable std::mutex foldersLock_;
  mutable std::map<uint32_t, Listing> folders_;  // by extent
};

}  // namespace disc
