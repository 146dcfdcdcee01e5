#include "java/jar.h"

#include <zip.h>

#include <array>

namespace java {
namespace {

uint64_t little(std::string_view bytes, size_t at, int size) {
  uint64_t value = 0;
  for (int k = size - 1; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(k)]);
  return value;
}

constexpr size_t kEndRecord = 22, kZip64Locator = 20, kZip64EndRecord = 56;

}  // namespace

std::optional<uint64_t> entriesInEndRecord(std::string_view bytes) {
  if (bytes.size() < kEndRecord) return std::nullopt;
  // The end record is the last 22 bytes but for a comment of at most 65,535.
  const size_t lowest = bytes.size() - kEndRecord > 0xFFFF ? bytes.size() - kEndRecord - 0xFFFF : 0;
  for (size_t at = bytes.size() - kEndRecord + 1; at-- > lowest;) {
    if (bytes.compare(at, 4, "PK\x05\x06") != 0) continue;
    const uint64_t count = little(bytes, at + 10, 2);
    if (count != 0xFFFF || at < kZip64Locator || bytes.compare(at - kZip64Locator, 4, "PK\x06\x07") != 0) return count;
    const uint64_t zip64 = little(bytes, at - kZip64Locator + 8, 8);
    if (bytes.size() < kZip64EndRecord || zip64 > bytes.size() - kZip64EndRecord || bytes.compare(zip64, 4, "PK\x06\x06") != 0) return count;
    return little(bytes, zip64 + 32, 8);
  }
  return std::nullopt;
}

Jar::Jar(std::string_view bytes) {
  if (const std::optional<uint64_t> count = entriesInEndRecord(bytes); count && *count > kMaxEntries) {
    entries_ = *count;  // listing them would be the cost the bound is there to spare
    failure_ = "its directory counts " + std::to_string(*count) + " entries";
    return;
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source) {
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive_) zip_source_free(source);
  }
  if (!archive_) {
    const int code = zip_error_code_zip(&error);
    failure_ = code == ZIP_ER_NOZIP ? "not a ZIP archive, or one cut short before its directory"
               : code == ZIP_ER_INCONS || code == ZIP_ER_READ || code == ZIP_ER_EOF
                   ? std::string("cut short or damaged: ") + zip_error_strerror(&error)
                   : zip_error_strerror(&error);
  } else {
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    entries_ = count > 0 ? static_cast<uint64_t>(count) : 0;
  }
  zip_error_fini(&error);
}

Jar::~Jar() {
  if (archive_) zip_discard(archive_);
}

Jar::Taken Jar::take(std::string_view name, std::string& into) const {
  into.clear();
  if (!archive_ || tooManyEntries()) return Taken::Missing;
  const std::string wanted(name);
  zip_int64_t index = zip_name_locate(archive_, wanted.c_str(), 0);
  if (index < 0) index = zip_name_locate(archive_, wanted.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return Taken::Missing;
  zip_stat_t stat;
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) return Taken::Damaged;
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxTakenBytes) return Taken::TooLarge;
  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (!file) return Taken::Damaged;
  std::array<char, 65536> block;
  Taken taken = Taken::Whole;
  for (;;) {
    const zip_int64_t got = zip_fread(file, block.data(), block.size());
    if (got < 0) {
      taken = Taken::Damaged;
      break;
    }
    if (got == 0) break;
    if (into.size() + static_cast<uint64_t>(got) > kMaxTakenBytes) {
      taken = Taken::TooLarge;
      break;
    }
    into.append(block.data(), static_cast<size_t>(got));
  }
  if (zip_fclose(file) != 0 && taken == Taken::Whole) taken = Taken::Damaged;
  if (taken != Taken::Whole) into.clear();
  return taken;
}

Jar::Check Jar::checkEntries(std::stop_token stop) const {
  Check check;
  if (!archive_ || tooManyEntries()) return check;
  std::array<char, 65536> block;
  uint64_t inflated = 0;
  for (zip_uint64_t i = 0; i < entries_; ++i) {
    if (stop.stop_requested()) {
      check.stopped = true;
      return check;
    }
    zip_stat_t stat;
    const bool stated = zip_stat_index(archive_, i, 0, &stat) == 0;
    const std::string name = stated && (stat.valid & ZIP_STAT_NAME) ? stat.name : "#" + std::to_string(i);
    if (stated && (stat.valid & ZIP_STAT_SIZE) && inflated + stat.size > kMaxInflatedBytes) {
      check.overBound = true;
      return check;
    }
    zip_file_t* file = zip_fopen_index(archive_, i, 0);
    if (!file) {
      check.damaged.push_back(name);
      continue;
    }
    bool whole = true;
    for (;;) {
      const zip_int64_t got = zip_fread(file, block.data(), block.size());
      if (got < 0) {
        whole = false;
        break;
      }
      if (got == 0) break;
      inflated += static_cast<uint64_t>(got);
      if (inflated > kMaxInflatedBytes || stop.stop_requested()) {
        zip_fclose(file);
        (inflated > kMaxInflatedBytes ? check.overBound : check.stopped) = true;
        return check;
      }
    }
    if (zip_fclose(file) != 0) whole = false;
    if (!whole) check.damaged.push_back(name);
  }
  return check;
}

}  // namespace java
