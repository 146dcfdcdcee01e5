#pragma once
// A libzip source that reads an open file of the disc in place, at any offset, through a buffer
// of one block: a folder file and an image's extent alike, so that a JAR is never held whole.
// What the file throws (a disc error, StopAsked) cannot pass through libzip's C code: it is kept,
// libzip is told of a read error, and `rethrow()` throws it again once libzip has returned.
#include <zip.h>

#include <cstdint>
#include <exception>
#include <stop_token>
#include <vector>

#include "disc/disc.h"

namespace java {

class JarSource {
 public:
  // `file` must outlive the source; `size` is the file's size as read.
  JarSource(disc::DiscFile& file, uint64_t size, std::stop_token stop);
  ~JarSource();
  JarSource(const JarSource&) = delete;
  JarSource& operator=(const JarSource&) = delete;

  // A libzip source over this one (which must outlive it), or null with `error` set.
  zip_source_t* make(zip_error_t* error);
  // Throws what the file threw while libzip read it, if it threw.
  void rethrow() const;

 private:
  static zip_int64_t callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
  zip_int64_t read(char* into, uint64_t length);
  bool fill(uint64_t block);

  static constexpr uint64_t kBlockBytes = 64 * 1024;
  disc::DiscFile& file_;
  uint64_t size_;
  std::stop_token stop_;
  uint64_t position_ = 0;
  std::vector<char> block_;          // the bytes of one block, as far as the file goes
  uint64_t blockAt_ = UINT64_MAX;    // where block_ starts in the file
  std::exception_ptr thrown_;
  zip_error_t error_;
};

}  // namespace java
