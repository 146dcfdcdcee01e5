#include "catalog/raw_frames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "catalog/iso_folders.h"
#include "catalog/nero_tables.h"

namespace catalog {
namespace {

constexpr unsigned char kSync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

class RawFrames : public ImageSource {
 public:
  // `sectors` frames of `frame` bytes from the file's byte `base`, each with its 2,048 bytes of
  // data at `dataStart`.
  RawFrames(int fd, uint32_t frame, uint32_t dataStart, uint64_t base, uint64_t sectors)
      : fd_(fd), frame_(frame), dataStart_(dataStart), base_(base), limit_(sectors) {}
  ~RawFrames() override { ::close(fd_); }
  RawFrames(const RawFrames&) = delete;
  RawFrames& operator=(const RawFrames&) = delete;

  bool readSectors(uint32_t first, uint32_t count, char* into) override {
    if (uint64_t{first} + count > limit_) return false;
    if (frame_ == kSectorBytes) return readRun(first, count, into);
    for (uint32_t i = 0; i < count; ++i) {
      const off_t at = static_cast<off_t>(base_ + (uint64_t{first} + i) * frame_ + dataStart_);
      if (::pread(fd_, into + size_t{i} * kSectorBytes, kSectorBytes, at) != static_cast<ssize_t>(kSectorBytes)) return false;
    }
    return true;
  }
  uint64_t sectorLimit() const override { return limit_; }

 private:
  // Plain sectors lie side by side: the run is read at once.
  bool readRun(uint32_t first, uint32_t count, char* into) {
    size_t left = size_t{count} * kSectorBytes;
    off_t at = static_cast<off_t>(base_ + uint64_t{first} * kSectorBytes);
    while (left > 0) {
      const ssize_t n = ::pread(fd_, into, left, at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      into += n;
      at += n;
      left -= static_cast<size_t>(n);
    }
    return true;
  }

  int fd_;
  uint32_t frame_, dataStart_;
  uint64_t base_, limit_;
};

// Where the data of a raw frame starts: after sync and header (mode 1), and after the subheader
// too (mode 2 form 1), as the header of the frame holding sector 16 says; 0 when it is no data frame.
uint32_t dataStartOfRawFrames(int fd, uint64_t base, uint32_t frame) {
  unsigned char header[16] = {};
  if (::pread(fd, header, sizeof header, static_cast<off_t>(base + 16 * uint64_t{frame})) != sizeof header ||
      std::memcmp(header, kSync, sizeof kSync) != 0) {
    return 0;
  }
  return header[15] == 1 ? 16 : header[15] == 2 ? 24 : 0;
}

// The source reads through a descriptor of its own; `fd` stays the caller's.
std::optional<OpenedImage> openFrames(int fd, uint32_t frame, uint64_t base, uint64_t sectors) {
  uint32_t dataStart = 0;
  if (frame == 2336) dataStart = 8;  // mode 2 without sync and header: the subheader first
  if (frame == 2352 || frame == 2448) {
    dataStart = dataStartOfRawFrames(fd, base, frame);
    if (!dataStart) return std::nullopt;
  }
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return std::nullopt;
  return withIsoVolume(std::make_unique<RawFrames>(own, frame, dataStart, base, sectors));
}

int openRegularFile(const std::filesystem::path& file, uint64_t& bytes, int flags = 0) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  bytes = static_cast<uint64_t>(info.st_size);
  return fd;
}

}  // namespace

std::optional<OpenedImage> openIsoFile(const std::filesystem::path& file) {
  uint64_t bytes = 0;
  const int fd = openRegularFile(file, bytes);
  if (fd < 0) return std::nullopt;
  auto source = openFrames(fd, kSectorBytes, 0, bytes / kSectorBytes);
  ::close(fd);
  return source;
}

std::optional<OpenedImage> openRawFrames(const std::filesystem::path& file) {
  uint64_t bytes = 0;
  const int fd = openRegularFile(file, bytes);
  if (fd < 0) return std::nullopt;
  for (const uint32_t frame : {2352u, 2336u}) {
    if (bytes % frame != 0) continue;
    if (auto source = openFrames(fd, frame, 0, bytes / frame)) {
      ::close(fd);
      return source;
    }
  }
  ::close(fd);
  return std::nullopt;
}

std::optional<OpenedImage> openCueTrack(const std::filesystem::path& sheet, const CueTrack& track) {
  uint64_t bytes = 0;
  const int fd = openRegularFile(sheet.parent_path() / track.file, bytes, O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::optional<OpenedImage> source;
  const uint64_t base = track.startFrame * track.frameBytes;
  if (base < bytes) source = openFrames(fd, track.frameBytes, base, (bytes - base) / track.frameBytes);
  ::close(fd);
  return source;
}

std::optional<OpenedImage> openNeroImage(const std::filesystem::path& file) {
  uint64_t bytes = 0;
  const int fd = openRegularFile(file, bytes);
  if (fd < 0) return std::nullopt;
  std::optional<OpenedImage> source;
  if (const auto tracks = readNeroTables(fd, bytes)) {
    // The first data track that holds an ISO 9660 file system.
    for (const NeroTrack& track : *tracks) {
      if ((source = openFrames(fd, track.sectorBytes, track.offset, track.sectors))) break;
    }
  }
  ::close(fd);
  return source;
}

}  // namespace catalog
