#include "disc/image_disc.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "disc/catalogue_error.h"
#include "disc/disc_names.h"
#include "disc/fnv_hash.h"
#include "disc/iso_folders.h"

namespace disc {
namespace {

namespace fs = std::filesystem;

// A name for the image's cached copies: its file name (for the person who finds the cache, cut
// so that the name of a copy's half stays within a file name's 255 bytes), and a hash of what it
// holds (its volume descriptors, its root folder's first sector, its size in sectors) and of the
// file's size and time. Another image put in its place with the same size and time is another
// disc; a moved one is the same. Every file the image is read from counts: a cue sheet's and its
// track file's size and time alike.
// `file` holds the file's size and time; empty for an image in memory.
std::string identityOf(const std::string& fileName, const std::string& file, ImageSource& source, const IsoVolume& volume) {
  Fnv1a hash;
  char sector[kSectorBytes];
  for (uint32_t s = 16; s < 48 && source.readSectors(s, 1, sector); ++s) {
    hash.add({sector, sizeof sector});
    if (static_cast<unsigned char>(sector[0]) == 255) break;
  }
  if (source.readSectors(volume.rootExtent, 1, sector)) hash.add({sector, sizeof sector});
  hash.add(std::to_string(source.sectorLimit()) + '\n' + file + '\n' + source.stamp());
  std::string name = fileName.substr(0, 100);
  for (char& c : name) {
    if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  return name + '-' + hash.hex();
}

// Reads a file's extent sector by sector run; the last sector only as far as the file goes.
class ImageFile : public DiscFile {
 public:
  ImageFile(const ImageDisc& disc, uint32_t extent, uint64_t size) : disc_(disc), extent_(extent), size_(size) {}

  uint64_t sizeHint() const override { return size_; }
  size_t read(char* into, size_t size) override {
    if (position_ >= size_) return 0;
    const uint64_t sector = position_ / kSectorBytes;
    const size_t skip = static_cast<size_t>(position_ % kSectorBytes);
    // Whole sectors straight into the caller's memory where they fit, else one through a buffer.
    const uint64_t left = size_ - position_;
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(size, left));
    if (skip == 0 && wanted >= kSectorBytes) {
      const uint32_t sectors = static_cast<uint32_t>(std::min<size_t>(wanted / kSectorBytes, kRunSectors));
      if (!disc_.readSectors(extent_ + static_cast<uint32_t>(sector), sectors, into)) failWithErrno(EIO);
      position_ += uint64_t{sectors} * kSectorBytes;
      return size_t{sectors} * kSectorBytes;
    }
    char buffer[kSectorBytes];
    if (!disc_.readSectors(extent_ + static_cast<uint32_t>(sector), 1, buffer)) failWithErrno(EIO);
    const size_t n = std::min(wanted, kSectorBytes - skip);
    std::memcpy(into, buffer + skip, n);
    position_ += n;
    return n;
  }
  void seek(uint64_t offset) override { position_ = offset; }

 private:
  static constexpr size_t kRunSectors = 256;  // half a megabyte a read
  const ImageDisc& disc_;
  uint32_t extent_;
  uint64_t size_;
  uint64_t position_ = 0;
};

}  // namespace

ImageDisc::ImageDisc(const fs::path& file) {
  take(openImageSource(file), file.string());
  struct stat info {};
  ::stat(file.c_str(), &info);
  identityName_ = file.filename().string();
  identityFile_ = std::to_string(info.st_size) + '\n' + std::to_string(info.st_mtim.tv_sec) + '.' +
                  std::to_string(info.st_mtim.tv_nsec);
}

ImageDisc::ImageDisc(std::shared_ptr<const ImageBytes> bytes, const std::string& name) {
  take(openImageSource(std::move(bytes)), name);
  identityName_ = name;
}

std::string ImageDisc::identity() const {
  std::call_once(identityMade_, [this] {
    const std::lock_guard lock(reading_);
    identity_ = identityOf(identityName_, identityFile_, *source_, volume_);
  });
  return identity_;
}

void ImageDisc::take(std::optional<OpenedImage> opened, const std::string& name) {
  if (opened) {
    source_ = std::move(opened->source);
    volume_ = opened->volume;
  }
  if (!source_ || !root()) throw CatalogueError(name + ": not a disc image (no ISO 9660 file system found)");
}

ImageDisc::Listing ImageDisc::folderAt(uint32_t extent, uint64_t size) const {
  {
    const std::lock_guard lock(foldersLock_);
    if (const auto found = folders_.find(extent); found != folders_.end()) return found->second;
  }
  std::optional<std::vector<ImageEntry>> entries;
  {
    const std::lock_guard lock(reading_);
    entries = readIsoFolder(*source_, volume_, extent, size);
  }
  Listing listing = entries ? std::make_shared<const std::vector<ImageEntry>>(std::move(*entries)) : nullptr;
  const std::lock_guard lock(foldersLock_);
  return folders_.emplace(extent, listing).first->second;  // the first of two threads' reads wins
}

bool ImageDisc::readSectors(uint32_t first, uint32_t count, char* into) const {
  if (uint64_t{first} + count > source_->sectorLimit()) return false;
  const std::lock_guard lock(reading_);
  return source_->readSectors(first, count, into);
}

DiscPath ImageDisc::entryPath(const std::string& found, bool folder, uint32_t extent, uint64_t size,
                              std::optional<timespec> modified) {
  DiscPath path;
  path.modified = modified;
  path.state = DiscPath::State::Exists;
  path.folder = folder;
  path.found = found;
  path.size = size;
  path.place = extent;
  path.node = extent;
  return path;
}

DiscPath ImageDisc::rootPath() const { return entryPath({}, true, volume_.rootExtent, volume_.rootSize); }

ImageDisc::Listing ImageDisc::listingOf(const DiscPath& folder) const {
  const uint32_t* extent = std::any_cast<uint32_t>(&folder.place);
  return extent ? folderAt(*extent, folder.size) : nullptr;
}

Disc::Step ImageDisc::step(const DiscPath& folder, const std::string& name) const {
  Step step;
  const Listing entries = listingOf(folder);
  if (!entries) {
    step.kind = Step::Kind::Unreadable;
    return step;
  }
  NameMatch match(name);
  for (const ImageEntry& entry : *entries) {
    if (match.offer(entry.name)) break;
  }
  if (!match.best()) return step;
  const ImageEntry& entry =
      *std::find_if(entries->begin(), entries->end(), [&](const ImageEntry& e) { return e.name == *match.best(); });
  if (!entry.linkTarget.empty()) {
    // Relative to the link's folder; off the root (or absolute, which means the host) it is no
    // file of this disc. The target is the image's own text (UTF-8 on Rock Ridge), taken name by name.
    step.kind = Step::Kind::Link;
    if (entry.linkTarget.front() == '/') return step;
    // The link's folder (whose names hold no "." nor ".."), then the target from there.
    std::vector<std::string> target;
    for (const std::string_view text : {std::string_view(folder.found), std::string_view(entry.linkTarget)}) {
      for (std::string_view rest = text; !rest.empty();) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
          if (target.empty()) return step;  // above the image's root
          target.pop_back();
          continue;
        }
        target.emplace_back(part);
      }
    }
    step.target = std::move(target);
    return step;
  }
  step.kind = Step::Kind::Found;
  step.entry = entryPath(foundBelow(folder.found, entry.name), entry.folder, entry.extent, entry.size, entry.modified);
  return step;
}

std::unique_ptr<DiscFile> ImageDisc::open(const DiscPath& path) const {
  if (!path.exists()) failWithErrno(ENOENT);
  if (path.folder) failWithErrno(EISDIR);
  const uint32_t* extent = std::any_cast<uint32_t>(&path.place);
  if (!extent) failWithErrno(ENOENT);
  return std::make_unique<ImageFile>(*this, *extent, path.size);
}

std::vector<DiscEntry> ImageDisc::list(const DiscPath& path) const {
  std::vector<DiscEntry> out;
  if (!path.exists() || !path.folder) return out;
  // Listings are cached by extent: this reads nothing new.
  const Listing entries = listingOf(path);
  if (!entries) failWithErrno(EIO);
  for (const ImageEntry& entry : *entries) {
    if (!entry.linkTarget.empty()) continue;  // links are followed by path, never listed through
    out.push_back({entry.name, entry.folder, entry.size,
                   entryPath(foundBelow(path.found, entry.name), entry.folder, entry.extent, entry.size, entry.modified)});
  }
  return out;
}

}  // namespace disc
