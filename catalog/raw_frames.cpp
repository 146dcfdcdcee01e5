#include "catalog/raw_frames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/ustring.h>

#include <cstring>
#include <map>

#include "catalog/nero_tables.h"

namespace catalog {
namespace {

constexpr unsigned char kSync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr uint64_t kMaxFolderBytes = 16u << 20;

uint32_t little32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

struct Root {
  uint32_t extent = 0, size = 0;
};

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
    for (uint32_t i = 0; i < count; ++i) {
      const off_t at = static_cast<off_t>(base_ + (uint64_t{first} + i) * frame_ + dataStart_);
      if (::pread(fd_, into + size_t{i} * kSectorBytes, kSectorBytes, at) != static_cast<ssize_t>(kSectorBytes)) return false;
    }
    return true;
  }
  uint64_t sectorLimit() const override { return limit_; }

  // Finds the root of the Joliet tree where there is one, else of the primary one.
  bool readDescriptors() {
    char sector[kSectorBytes];
    for (uint32_t s = 16; s < 48 && readSectors(s, 1, sector); ++s) {
      const auto* d = reinterpret_cast<const unsigned char*>(sector);
      if (std::memcmp(d + 1, "CD001", 5) != 0 || d[0] == 255) break;
      const Root root{little32(d + 156 + 2), little32(d + 156 + 10)};
      const bool joliet = d[0] == 2 && d[88] == 0x25 && d[89] == 0x2F && (d[90] == 0x40 || d[90] == 0x43 || d[90] == 0x45);
      if (d[0] == 1 && !root_.extent) root_ = root;
      if (joliet) {
        root_ = root;
        joliet_ = true;
        break;
      }
    }
    return root_.extent != 0;
  }

  std::optional<std::vector<ImageEntry>> readFolder(const std::string& rawPath) override {
    if (const auto known = folders_.find(rawPath); known != folders_.end()) return known->second;
    std::optional<std::vector<ImageEntry>> entries;
    if (rawPath == "/") {
      entries = readRecords(root_.extent, root_.size);
    } else {
      const size_t slash = rawPath.rfind('/');
      const auto parent = readFolder(slash == 0 ? "/" : rawPath.substr(0, slash));
      if (parent) {
        for (const ImageEntry& e : *parent) {
          if (e.folder && e.rawName == rawPath.substr(slash + 1)) entries = readRecords(e.extent, static_cast<uint32_t>(e.size));
        }
      }
    }
    folders_.emplace(rawPath, entries);
    return entries;
  }

 private:
  std::string nameOf(const unsigned char* name, size_t length) const {
    if (!joliet_) return std::string(reinterpret_cast<const char*>(name), length);
    std::u16string wide;
    for (size_t i = 0; i + 1 < length; i += 2) wide += static_cast<char16_t>(name[i] << 8 | name[i + 1]);
    std::string utf8(wide.size() * 3, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &written, reinterpret_cast<const UChar*>(wide.data()),
                       static_cast<int32_t>(wide.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    utf8.resize(static_cast<size_t>(written));
    return utf8;
  }

  std::optional<std::vector<ImageEntry>> readRecords(uint32_t extent, uint32_t size) {
    const uint32_t sectors = (size + kSectorBytes - 1) / kSectorBytes;
    if (size > kMaxFolderBytes || uint64_t{extent} + sectors > limit_) return std::nullopt;
    std::vector<char> bytes(size_t{sectors} * kSectorBytes);
    if (!readSectors(extent, sectors, bytes.data())) return std::nullopt;
    std::vector<ImageEntry> entries;
    for (uint32_t s = 0; s < sectors; ++s) {
      const auto* sector = reinterpret_cast<const unsigned char*>(bytes.data()) + size_t{s} * kSectorBytes;
      for (size_t at = 0; at + 34 <= kSectorBytes && sector[at] != 0;) {
        const size_t length = sector[at];
        const size_t nameLength = sector[at + 32];
        if (length < 34 || at + length > kSectorBytes || 33 + nameLength > length) break;  // damage: the rest of the sector
        const unsigned char* record = sector + at;
        at += length;
        if (nameLength == 1 && (record[33] == 0 || record[33] == 1)) continue;  // "." and ".."
        ImageEntry entry;
        entry.rawName = nameOf(record + 33, nameLength);
        entry.folder = (record[25] & 0x02) != 0;
        entry.extent = little32(record + 2);
        entry.size = little32(record + 10);
        entries.push_back(std::move(entry));
      }
    }
    return finishEntries(std::move(entries), limit_);
  }

  int fd_;
  uint32_t frame_, dataStart_;
  uint64_t base_, limit_;
  Root root_;
  bool joliet_ = false;
  std::map<std::string, std::optional<std::vector<ImageEntry>>> folders_;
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
std::unique_ptr<ImageSource> openFrames(int fd, uint32_t frame, uint64_t base, uint64_t sectors) {
  uint32_t dataStart = 0;
  if (frame == 2336) dataStart = 8;  // mode 2 without sync and header: the subheader first
  if (frame == 2352 || frame == 2448) {
    dataStart = dataStartOfRawFrames(fd, base, frame);
    if (!dataStart) return nullptr;
  }
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return nullptr;
  auto source = std::make_unique<RawFrames>(own, frame, dataStart, base, sectors);
  if (!source->readDescriptors()) return nullptr;
  return source;
}

int openRegularFile(const std::filesystem::path& file, uint64_t& bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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

std::unique_ptr<ImageSource> openRawFrames(const std::filesystem::path& file) {
  uint64_t bytes = 0;
  const int fd = openRegularFile(file, bytes);
  if (fd < 0) return nullptr;
  for (const uint32_t frame : {2352u, 2336u}) {
    if (bytes % frame != 0) continue;
    if (auto source = openFrames(fd, frame, 0, bytes / frame)) {
      ::close(fd);
      return source;
    }
  }
  ::close(fd);
  return nullptr;
}

std::unique_ptr<ImageSource> openNeroImage(const std::filesystem::path& file) {
  uint64_t bytes = 0;
  const int fd = openRegularFile(file, bytes);
  if (fd < 0) return nullptr;
  std::unique_ptr<ImageSource> source;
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
