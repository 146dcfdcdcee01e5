/*
 * Builds ZIP archives in memory with libzip, alike byte for byte on each run. makeJar writes the
 * entries into a buffer source that outlives zip_close, then reads the finished archive back from
 * it. manifest folds attribute lines to the JAR width, withWrongCrc damages a stored entry after
 * the fact, and tinyPng returns fixed bytes.
 */
#include "jar_maker.h"

#include <zip.h>

#include <stdexcept>

namespace jar_maker {

std::string makeJar(const std::vector<Entry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // Kept so that zip_close does not free the buffer: its bytes are read back after the archive is
  // closed.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error(zip_error_strerror(&error));
  for (const Entry& e : entries) {
    // The source does not own these bytes, so `entries` must outlive zip_close, where they are
    // compressed.
    zip_source_t* data = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, e.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error(zip_strerror(archive));
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    // A fixed time for every entry keeps the archive's bytes the same from run to run.
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 1199145600, 0);
  }
  if (zip_close(archive) != 0) throw std::runtime_error(zip_strerror(archive));
  std::string bytes;
  zip_source_open(buffer);
  char block[65536];
  for (zip_int64_t got; (got = zip_source_read(buffer, block, sizeof block)) > 0;) bytes.append(block, static_cast<size_t>(got));
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

std::string manifest(const std::vector<std::pair<std::string, std::string>>& attributes) {
  std::string text = "Manifest-Version: 1.0\r\n";
  for (const auto& [key, value] : attributes) {
    const std::string line = key + ": " + value;
    // The first line carries 70 bytes and each later one a space and 69, so each is 72 with CR LF.
    // A 150-byte line folds as 70, 69 and 11.
    text += line.substr(0, 70) + "\r\n";
    for (size_t at = 70; at < line.size(); at += 69) text += " " + line.substr(at, 69) + "\r\n";
  }
  return text + "\r\n";
}

std::string withWrongCrc(std::string jar, std::string_view inside) {
  const size_t at = jar.find(inside);
  if (at == std::string::npos) throw std::runtime_error("no such stored bytes in the archive");
  // Only the first match is changed, by one bit. Deflated bytes would not be found, so this works
  // on stored entries only.
  jar[at] = static_cast<char>(jar[at] ^ 0x20);
  return jar;
}

std::string tinyPng() {
  // 16 x 16, 8-bit grey, black.
  static const unsigned char kPng[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x98, 0xA0, 0xBD, 0x00, 0x00, 0x00,
      0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x60, 0x18, 0x05, 0xC8, 0x00, 0x00, 0x01, 0x10, 0x00, 0x01,
      0x7F, 0xCD, 0x03, 0xB5, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  return std::string(reinterpret_cast<const char*>(kPng), sizeof kPng);
}

}  // namespace jar_maker
