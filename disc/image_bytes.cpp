/*
 * Two kinds of ImageBytes: one reads a file descriptor with pread, which takes its own offset and
 * leaves the file position alone, and the other bounds-checks and copies from a span it does not
 * own. openImageFile refuses anything fstat does not report as a regular file, closing the
 * descriptor first.
 */
#include "disc/image_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace disc {
namespace {

class FileBytes : public ImageBytes {
 public:
  // The stamp is the size, a newline, then the modification time's seconds and nanoseconds joined
  // by a dot, all as fstat reported them when the file was opened.
  FileBytes(int fd, const struct stat& info)
      : fd_(fd),
        size_(static_cast<uint64_t>(info.st_size)),
        stamp_(std::to_string(info.st_size) + '\n' + std::to_string(info.st_mtim.tv_sec) + '.' +
               std::to_string(info.st_mtim.tv_nsec)) {}
  ~FileBytes() override { ::close(fd_); }
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  uint64_t size() const override { return size_; }
  std::string stamp() const override { return stamp_; }
  bool readAt(void* into, size_t count, uint64_t offset) const override {
    auto* out = static_cast<char*>(into);
    while (count > 0) {
      const ssize_t n = ::pread(fd_, out, count, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      // Zero from pread means the file ended before count bytes; that, or any error but EINTR,
      // fails the read, possibly after part of into was filled.
      if (n <= 0) return false;
      out += n;
      offset += static_cast<uint64_t>(n);
      count -= static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  uint64_t size_;
  std::string stamp_;
};

class BytesInPlace : public ImageBytes {
 public:
  explicit BytesInPlace(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  bool readAt(void* into, size_t count, uint64_t offset) const override {
    // Checking offset first and then comparing count with the bytes that remain means no sum is
    // formed that could overflow.
    if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
    if (count) std::memcpy(into, bytes_.data() + offset, count);
    return true;
  }

 private:
  std::span<const unsigned char> bytes_;
};

}  // namespace

std::shared_ptr<const ImageBytes> openImageFile(const std::filesystem::path& file, int extraFlags) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | extraFlags);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_shared<FileBytes>(fd, info);
}

std::shared_ptr<const ImageBytes> imageInPlace(std::span<const unsigned char> bytes) {
  return std::make_shared<BytesInPlace>(bytes);
}

}  // namespace disc
