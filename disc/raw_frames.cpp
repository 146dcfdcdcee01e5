#include "disc/raw_frames.h"

#include <fcntl.h>

#include <cstring>

#include "disc/iso_folders.h"
#include "disc/nero_tables.h"

namespace disc {
namespace {

constexpr unsigned char kSync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

class RawFrames : public ImageSource {
 public:
  // `sectors` frames of `frame` bytes from the image's byte `base`, each with its 2,048 bytes of
  // data at `dataStart`.
  RawFrames(std::shared_ptr<const ImageBytes> bytes, uint32_t frame, uint32_t dataStart, uint64_t base, uint64_t sectors)
      : bytes_(std::move(bytes)), frame_(frame), dataStart_(dataStart), base_(base), limit_(sectors) {}

  bool readSectors(uint32_t first, uint32_t count, char* into) override {
    if (uint64_t{first} + count > limit_) return false;
    // Plain sectors lie side by side: the run is read at once.
    if (frame_ == kSectorBytes) return bytes_->readAt(into, size_t{count} * kSectorBytes, base_ + uint64_t{first} * kSectorBytes);
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t at = base_ + (uint64_t{first} + i) * frame_ + dataStart_;
      if (!bytes_->readAt(into + size_t{i} * kSectorBytes, kSectorBytes, at)) return false;
    }
    return true;
  }
  uint64_t sectorLimit() const override { return limit_; }
  std::string stamp() const override { return bytes_->stamp(); }

 private:
  std::shared_ptr<const ImageBytes> bytes_;
  uint32_t frame_, dataStart_;
  uint64_t base_, limit_;
};

// Where the data of a raw frame starts: after sync and header (mode 1), and after the subheader
// too (mode 2 form 1), as the header of the frame holding sector 16 says; 0 when it is no data frame.
uint32_t dataStartOfRawFrames(const ImageBytes& bytes, uint64_t base, uint32_t frame) {
  unsigned char header[16] = {};
  if (!bytes.readAt(header, sizeof header, base + 16 * uint64_t{frame}) || std::memcmp(header, kSync, sizeof kSync) != 0) {
    return 0;
  }
  return header[15] == 1 ? 16 : header[15] == 2 ? 24 : 0;
}

std::optional<OpenedImage> openFrames(std::shared_ptr<const ImageBytes> bytes, uint32_t frame, uint64_t base, uint64_t sectors) {
  uint32_t dataStart = 0;
  if (frame == 2336) dataStart = 8;  // mode 2 without sync and header: the subheader first
  if (frame == 2352 || frame == 2448) {
    dataStart = dataStartOfRawFrames(*bytes, base, frame);
    if (!dataStart) return std::nullopt;
  }
  return withIsoVolume(std::make_unique<RawFrames>(std::move(bytes), frame, dataStart, base, sectors));
}

}  // namespace

std::optional<OpenedImage> openIsoFile(std::shared_ptr<const ImageBytes> bytes) {
  if (!bytes) return std::nullopt;
  const uint64_t sectors = bytes->size() / kSectorBytes;
  return openFrames(std::move(bytes), kSectorBytes, 0, sectors);
}

std::optional<OpenedImage> openRawFrames(std::shared_ptr<const ImageBytes> bytes) {
  if (!bytes) return std::nullopt;
  for (const uint32_t frame : {2352u, 2336u}) {
    if (bytes->size() % frame != 0) continue;
    if (auto source = openFrames(bytes, frame, 0, bytes->size() / frame)) return source;
  }
  return std::nullopt;
}

std::optional<OpenedImage> openCueTrack(const std::filesystem::path& sheet, const CueTrack& track) {
  std::shared_ptr<const ImageBytes> bytes = openImageFile(sheet.parent_path() / track.file, O_NOFOLLOW);
  const uint64_t base = track.startFrame * track.frameBytes;
  if (!bytes || base >= bytes->size()) return std::nullopt;
  const uint64_t sectors = (bytes->size() - base) / track.frameBytes;
  return openFrames(std::move(bytes), track.frameBytes, base, sectors);
}

std::optional<OpenedImage> openNeroImage(std::shared_ptr<const ImageBytes> bytes) {
  if (!bytes) return std::nullopt;
  if (const auto tracks = readNeroTables(*bytes)) {
    // The first data track that holds an ISO 9660 file system.
    for (const NeroTrack& track : *tracks) {
      if (auto source = openFrames(bytes, track.sectorBytes, track.offset, track.sectors)) return source;
    }
  }
  return std::nullopt;
}

}  // namespace disc
