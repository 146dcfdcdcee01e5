#pragma once
// The bytes of an image file, read at any offset: a regular file of the host, or bytes held in
// memory (the fuzzer's input). The frame readers and the Nero
// tables read through this alone.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace disc {

class ImageBytes {
 public:
  virtual ~ImageBytes() = default;
  virtual uint64_t size() const = 0;
  // `count` bytes at `offset` into `into`; false unless all of them were read. Any thread.
  virtual bool readAt(void* into, size_t count, uint64_t offset) const = 0;
  // The file's size and time as it was opened, for telling a replaced file from the one copied
  // before; empty for bytes in memory.
  virtual std::string stamp() const { return {}; }
};

// A regular file, opened once (with `extraFlags` added, O_NOFOLLOW say) and checked by fstat;
// null when it cannot be opened or is no regular file (a FIFO is never waited on).
std::shared_ptr<const ImageBytes> openImageFile(const std::filesystem::path& file, int extraFlags = 0);

// Bytes held elsewhere, which must outlive every reader of the image (the fuzzer's input).
std::shared_ptr<const ImageBytes> imageInPlace(std::span<const unsigned char> bytes);

}  // namespace disc
