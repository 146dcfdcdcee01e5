#pragma once
// Reads a whole file of the disc into memory, or throws CatalogueError with the message for
// what went wrong (a missing file, a missing folder on the way, no access, a read error).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <stop_token>
#include <string_view>

#include "disc/disc.h"

namespace disc {

// A file's bytes in writable memory of their own (the line reader compacts them in place).
class FileBytes {
 public:
  FileBytes() = default;
  explicit FileBytes(size_t capacity);
  ~FileBytes();
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  char* data() { return data_; }
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  void grow(size_t capacity);
  void setSize(size_t size) { size_ = size; }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// A file past `limit` bytes is refused with "File too large".
FileBytes readDiscFile(const Disc& disc, std::string_view windowsPath,
                       uint64_t limit = std::numeric_limits<uint64_t>::max());

// Thrown by a read that was asked to stop before its end.
struct StopAsked : std::exception {
  const char* what() const noexcept override { return "stopped"; }
};

// Up to `size` bytes of the file from `at` into `into`: fewer only where the file ends there.
// Throws what the file throws.
size_t readAt(DiscFile& file, uint64_t at, char* into, size_t size);

// The rest of an open file; a file past `limit` bytes is refused with "File too large". Where
// `stop` can be asked, the file is read a piece at a time and StopAsked thrown once it is.
FileBytes readWhole(DiscFile& file, uint64_t limit = std::numeric_limits<uint64_t>::max(), std::stop_token stop = {});

}  // namespace disc
