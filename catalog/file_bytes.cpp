/*
 * Reads a disc file whole into a FileBytes buffer held in large-page memory. readDiscFile resolves
 * the Windows path through DiscRoot and turns each failure state into an errno-based
 * CatalogueError. It opens without blocking and refuses anything but a regular file. It then reads
 * to end of file, growing the buffer when the file turns out longer than fstat said. FileBytes
 * owns its buffer through allocateLarge and releaseLarge, and a move leaves the source empty.
 */
#include "catalog/file_bytes.h"

#include "catalog/catalogue_error.h"
#include "catalog/large_pages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace catalog {
namespace {

// Closes the descriptor on every way out, including the throws from fail.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void fail(int error) { throw CatalogueError(messageForErrno(error)); }

// Retries on EINTR and throws on any other error; 0 means end of file.
ssize_t readSome(int fd, char* into, size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, into, size);
    if (n >= 0) return n;
    if (errno != EINTR) fail(errno);
  }
}

}  // namespace

FileBytes::FileBytes(size_t capacity) : data_(static_cast<char*>(allocateLarge(capacity))), capacity_(capacity) {}

FileBytes::~FileBytes() { releaseLarge(data_, capacity_); }

FileBytes::FileBytes(FileBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

// The current buffer is released before the other's is taken over.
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
  // The whole old capacity is copied, not just its size, and the old buffer is freed by the move
  // assignment.
  if (capacity_) std::memcpy(bigger.data_, data_, capacity_);
  bigger.size_ = size_;
  *this = std::move(bigger);
}

FileBytes readDiscFile(const DiscRoot& disc, std::string_view windowsPath) {
  const DiscPath path = disc.resolve(windowsPath);
  switch (path.state) {
    case DiscPath::State::Exists: break;
    // Each case calls fail, which never returns, so no case falls through.
    case DiscPath::State::Missing: fail(ENOENT);
    case DiscPath::State::FolderMissing: fail(ENOTDIR);
    case DiscPath::State::NoAccess: fail(EACCES);
    // A path leaving the disc is reported as a missing file.
    case DiscPath::State::Outside: fail(ENOENT);
  }

  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
  const FileDescriptor file(::open(path.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) fail(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) fail(errno);
  if (S_ISDIR(info.st_mode)) fail(EISDIR);
  // A device or a pipe could feed us forever; a disc holds only folders and regular files.
  if (!S_ISREG(info.st_mode)) fail(EACCES);

  // The size is a hint only: the file may grow or shrink while it is read.
  FileBytes bytes(static_cast<size_t>(info.st_size));
  size_t used = 0;
  for (;;) {
    // When the buffer is full, a 4 KiB probe tells whether more follows. A 10,000-byte file fills
    // capacity 10,000 and the probe reads 0, so no growth is needed. If the probe reads 300 bytes,
    // capacity becomes 2*10,000+4,096 = 24,096 and those bytes are appended. An empty file starts
    // with capacity 0 and goes straight to the probe.
    if (used == bytes.capacity()) {
      char probe[4096];
      const ssize_t n = readSome(file.get(), probe, sizeof probe);
      if (n == 0) break;
      bytes.grow(bytes.capacity() * 2 + sizeof probe);
      std::memcpy(bytes.data() + used, probe, static_cast<size_t>(n));
      used += static_cast<size_t>(n);
      continue;
    }
    const ssize_t n = readSome(file.get(), bytes.data() + used, bytes.capacity() - used);
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  // The size is the count actually read, which is below capacity when the file proved shorter.
  bytes.setSize(used);
  return bytes;
}

}  // namespace catalog
