/*
 * Serves libzip's source commands from a disc file through a cache of one block of at most 64 KiB.
 * libzip opens, seeks, tells and reads by command. Each read copies from the block that holds the
 * current position and refills it from the file when the position moves into another block. A file
 * failure or a stop request during a refill is caught and kept in thrown_, and libzip sees only a
 * read error, so the exception never crosses libzip's C frames. The size comes from the
 * constructor, not from the file.
 */
#include "java/jar_source.h"

#include <algorithm>
#include <cstring>

#include "disc/file_bytes.h"
#include "java/suite_libraries.h"

namespace java {

JarSource::JarSource(disc::DiscFile& file, uint64_t size, std::stop_token stop) : file_(file), size_(size), stop_(std::move(stop)) {
  libzip().zip_error_init(&error_);
}

JarSource::~JarSource() { libzip().zip_error_fini(&error_); }

zip_source_t* JarSource::make(zip_error_t* error) { return libzip().zip_source_function_create(&JarSource::callback, this, error); }

void JarSource::rethrow() const {
  if (thrown_) std::rethrow_exception(thrown_);
}

// Precondition: block is below size_, which the loop in read() ensures. For example, with size_
// 100000 and block 65536, the buffer is sized 34464. blockAt_ is cleared before reading, so a
// failed or stopped read leaves no block marked as loaded, and the next call reads it again.
bool JarSource::fill(uint64_t block) {
  if (blockAt_ == block) return true;
  blockAt_ = UINT64_MAX;
  block_.resize(static_cast<size_t>(std::min(kBlockBytes, size_ - block)));
  try {
    if (stop_.stop_requested()) throw disc::StopAsked();
    block_.resize(disc::readAt(file_, block, block_.data(), block_.size()));  // a file that shrank while read ends here
  } catch (...) {
    thrown_ = std::current_exception();
    libzip().zip_error_set(&error_, ZIP_ER_READ, 0);
    return false;
  }
  blockAt_ = block;
  return true;
}

// Returns the bytes copied: 0 at the end, and -1 only when a refill fails. For example, at
// position 65530 with length 10, 6 bytes come from block 0 and then 4 from block 65536.
zip_int64_t JarSource::read(char* into, uint64_t length) {
  uint64_t done = 0;
  while (done < length && position_ < size_) {
    const uint64_t block = position_ - position_ % kBlockBytes;
    if (!fill(block)) return -1;
    const uint64_t skip = position_ - block;
    // When the file holds fewer bytes than size_, the read returns what it has so far instead of
    // looping.
    if (skip >= block_.size()) break;  // cut short
    const size_t n = static_cast<size_t>(std::min<uint64_t>(length - done, block_.size() - skip));
    std::memcpy(into + done, block_.data() + skip, n);
    done += n;
    position_ += n;
  }
  return static_cast<zip_int64_t>(done);
}

zip_int64_t JarSource::callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto& source = *static_cast<JarSource*>(self);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      // Each open starts reading again from offset 0.
      source.position_ = 0;
      return 0;
    case ZIP_SOURCE_READ:
      return source.read(static_cast<char*>(data), length);
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      // ZIP_SOURCE_GET_ARGS, whose zip_error_set would be the linked one.
      if (length < sizeof(zip_stat_t)) {
        libzip().zip_error_set(&source.error_, ZIP_ER_INVAL, 0);
        return -1;
      }
      zip_stat_t* stat = static_cast<zip_stat_t*>(data);
      libzip().zip_stat_init(stat);
      stat->size = source.size_;
      stat->valid |= ZIP_STAT_SIZE;
      // The return value is the number of bytes written into the stat.
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return libzip().zip_error_to_data(&source.error_, data, length);
    case ZIP_SOURCE_FREE:
      return 0;  // the source is the Jar's, which frees it
    case ZIP_SOURCE_SEEK: {
      // Applies the seek arguments in data against the current position and size; a negative
      // result has already set error_.
      const zip_int64_t at = libzip().zip_source_seek_compute_offset(source.position_, source.size_, data, length, &source.error_);
      if (at < 0) return -1;
      source.position_ = static_cast<uint64_t>(at);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(source.position_);
    case ZIP_SOURCE_SUPPORTS:
      // Declares the source seekable, so libzip may ask for seek and tell.
      return ZIP_SOURCE_SUPPORTS_SEEKABLE;
    default:
      libzip().zip_error_set(&source.error_, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace java
