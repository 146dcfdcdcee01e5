#include "disc/file_bytes.h"

#include "disc/catalogue_error.h"
#include "disc/large_pages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace disc {
namespace {

// What is read at once where the reading may be asked to stop: a slow disc's piece is a few
// tenths of a second.
constexpr size_t kStoppablePiece = size_t{1} << 20;

}  // namespace

FileBytes::FileBytes(size_t capacity) : data_(static_cast<char*>(allocateLarge(capacity))), capacity_(capacity) {}

FileBytes::~FileBytes() { releaseLarge(data_, capacity_); }

FileBytes::FileBytes(FileBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    releaseLarge(data_, capacity_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

void FileBytes::grow(size_t capacity) {
  if (capacity <= capacity_) return;
  FileBytes bigger(capacity);
  if (capacity_) std::memcpy(bigger.data_, data_, capacity_);
  bigger.size_ = size_;
  *this = std::move(bigger);
}

FileBytes readDiscFile(const Disc& disc, std::string_view windowsPath, uint64_t limit) {
  const DiscPath path = disc.resolve(windowsPath);
  switch (path.state) {
    case DiscPath::State::Exists: break;
    case DiscPath::State::Missing: failWithErrno(ENOENT);
    case DiscPath::State::FolderMissing: failWithErrno(ENOTDIR);
    case DiscPath::State::NoAccess: failWithErrno(EACCES);
    case DiscPath::State::Outside: failWithErrno(ENOENT);
  }
  // Windows refuses to open a folder as a file with "access denied".
  if (path.folder) failWithErrno(EISDIR);
  return readWhole(*disc.open(path), limit);
}

size_t readAt(DiscFile& file, uint64_t at, char* into, size_t size) {
  file.seek(at);
  size_t got = 0;
  while (got < size) {
    const size_t n = file.read(into + got, size - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

FileBytes readWhole(DiscFile& file, uint64_t limit, std::stop_token stop) {
  const size_t piece = stop.stop_possible() ? kStoppablePiece : std::numeric_limits<size_t>::max();
  if (file.sizeHint() > limit) failWithErrno(EFBIG);
  // The size is a hint only: a file of a folder disc may grow or shrink while it is read.
  FileBytes bytes(static_cast<size_t>(file.sizeHint()));
  size_t used = 0;
  for (;;) {
    if (used == bytes.capacity()) {
      char probe[4096];
      const size_t n = file.read(probe, sizeof probe);
      if (n == 0) break;
      if (used + n > limit) failWithErrno(EFBIG);
      bytes.grow(bytes.capacity() * 2 + sizeof probe);
      std::memcpy(bytes.data() + used, probe, n);
      used += n;
      continue;
    }
    if (stop.stop_requested()) throw StopAsked();
    const size_t n = file.read(bytes.data() + used, std::min(piece, bytes.capacity() - used));
    if (n == 0) break;
    used += n;
  }
  bytes.setSize(used);
  return bytes;
}

}  // namespace disc
