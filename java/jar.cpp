/*
 * Opens a JAR through libzip over a disc file and reads its entries within fixed bounds. The
 * constructor first counts entries from the ZIP end record itself and refuses too many before
 * libzip lists them; otherwise it wraps the file in a JarSource, opens the archive and keeps a
 * failure text when that fails. Disc read errors met beneath libzip are held by the source and
 * thrown again by rethrow after each libzip call that reads, so they surface as exceptions, not as
 * damaged entries. take reads one named entry into a string; checkEntries inflates every entry to
 * list the damaged ones.
 */
#include "java/jar.h"

#include <algorithm>
#include <array>

#include "disc/file_bytes.h"
#include "java/jar_source.h"
#include "java/suite_libraries.h"

namespace java {
namespace {

// Reads `size` bytes from `at` as a little-endian number, the byte order of ZIP fields: bytes 0x34
// 0x12 give 0x1234.
uint64_t little(std::string_view bytes, size_t at, int size) {
  uint64_t value = 0;
  for (int k = size - 1; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(k)]);
  return value;
}

// Fixed sizes of the ZIP end record, the ZIP64 end locator and the ZIP64 end record.
constexpr size_t kEndRecord = 22, kZip64Locator = 20, kZip64EndRecord = 56;

// Up to `size` bytes of the file from `at`.
std::string readAt(disc::DiscFile& file, uint64_t at, size_t size) {
  std::string bytes(size, '\0');
  // A short read shrinks the string, so callers check its size.
  bytes.resize(disc::readAt(file, at, bytes.data(), size));
  return bytes;
}

}  // namespace

std::optional<uint64_t> entriesInEndRecord(disc::DiscFile& file, uint64_t size) {
  if (size < kEndRecord) return std::nullopt;
  // The end record is the last 22 bytes but for a comment of at most 65,535; a ZIP64 locator
  // stands right before it.
  const uint64_t tailAt = size - std::min<uint64_t>(size, kEndRecord + 0xFFFF + kZip64Locator);
  const std::string tail = readAt(file, tailAt, static_cast<size_t>(size - tailAt));
  if (tail.size() < kEndRecord) return std::nullopt;
  // The record starts at most 65,535 comment bytes before the last 22, so the scan goes no lower.
  const size_t lowest = tail.size() - kEndRecord > 0xFFFF ? tail.size() - kEndRecord - 0xFFFF : 0;
  // Scans backwards from the last place a record fits, so the signature nearest the end wins.
  for (size_t at = tail.size() - kEndRecord + 1; at-- > lowest;) {
    if (tail.compare(at, 4, "PK\x05\x06") != 0) continue;
    // Offset 10 holds the total entry count in 16 bits; 0xFFFF there sends the search on to the
    // ZIP64 end record, and any ZIP64 piece missing or out of range falls back to this count.
    const uint64_t count = little(tail, at + 10, 2);
    if (count != 0xFFFF || at < kZip64Locator || tail.compare(at - kZip64Locator, 4, "PK\x06\x07") != 0) return count;
    // Offset 8 of the locator gives where the ZIP64 end record starts, which must leave its 56
    // bytes inside the file.
    const uint64_t zip64 = little(tail, at - kZip64Locator + 8, 8);
    if (size < kZip64EndRecord || zip64 > size - kZip64EndRecord) return count;
    const std::string record = readAt(file, zip64, kZip64EndRecord);
    if (record.size() < kZip64EndRecord || record.compare(0, 4, "PK\x06\x06") != 0) return count;
    // Offset 32 of the ZIP64 end record holds the total entry count in 64 bits.
    return little(record, 32, 8);
  }
  return std::nullopt;
}

Jar::Jar(disc::DiscFile& file, uint64_t size, std::stop_token stop) : stop_(std::move(stop)) {
  if (const std::optional<uint64_t> count = entriesInEndRecord(file, size); count && *count > kMaxEntries) {
    entries_ = *count;  // listing them would be the cost the bound is there to spare
    failure_ = "its directory counts " + std::to_string(*count) + " entries";
    return;
  }
  source_ = std::make_unique<JarSource>(file, size, stop_);
  zip_error_t error;
  libzip().zip_error_init(&error);
  zip_source_t* source = source_->make(&error);
  if (source) {
    archive_ = libzip().zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    // A failed open leaves the source for the caller to free; an open archive owns it.
    if (!archive_) libzip().zip_source_free(source);
  }
  if (!archive_) {
    const int code = libzip().zip_error_code_zip(&error);
    failure_ = code == ZIP_ER_NOZIP ? "not a ZIP archive, or one cut short before its directory"
               : code == ZIP_ER_INCONS || code == ZIP_ER_READ || code == ZIP_ER_EOF
                   ? std::string("cut short or damaged: ") + libzip().zip_error_strerror(&error)
                   : libzip().zip_error_strerror(&error);
  } else {
    const zip_int64_t count = libzip().zip_get_num_entries(archive_, 0);
    // A negative count, libzip's error answer, is taken as no entries.
    entries_ = count > 0 ? static_cast<uint64_t>(count) : 0;
  }
  libzip().zip_error_fini(&error);
  // Throws a disc error held by the source; a throwing constructor runs no destructor, so the
  // archive is discarded here by hand first.
  try {
    rethrow();
  } catch (...) {
    if (archive_) libzip().zip_discard(archive_);
    archive_ = nullptr;
    throw;
  }
}

void Jar::rethrow() const {
  if (source_) source_->rethrow();
}

Jar::~Jar() {
  if (archive_) libzip().zip_discard(archive_);
}

namespace {

// Reads an open entry through to its end: false where it does not inflate whole (a damaged
// entry, or the disc's read failing, which the caller rethrows). `piece` sees every block, and
// may end the reading by answering false.
template <typename Piece>
bool readEntry(zip_file_t* file, Piece&& piece) {
  std::array<char, 65536> block;
  bool whole = true, going = true;
  while (going) {
    const zip_int64_t got = libzip().zip_fread(file, block.data(), block.size());
    // 0 is the entry's end; a negative answer is a failed read or inflate.
    if (got <= 0) {
      whole = got == 0;
      break;
    }
    going = piece(std::string_view(block.data(), static_cast<size_t>(got)));
  }
  // A failing close also marks the entry not whole.
  if (libzip().zip_fclose(file) != 0) whole = false;
  // An entry ended early by `piece` does not count as whole either.
  return whole && going;
}

}  // namespace

Jar::Taken Jar::take(std::string_view name, std::string& into) const {
  into.clear();
  if (!archive_ || tooManyEntries()) return Taken::Missing;
  const std::string wanted(name);
  zip_int64_t index = libzip().zip_name_locate(archive_, wanted.c_str(), 0);
  // An exact name is preferred; case is ignored only when it finds nothing.
  if (index < 0) index = libzip().zip_name_locate(archive_, wanted.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return Taken::Missing;
  zip_stat_t stat;
  if (libzip().zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) return Taken::Damaged;
  // The stated size refuses a large entry without inflating it; the size is counted again while
  // reading, since a stated size may be absent or too low.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxTakenBytes) return Taken::TooLarge;
  zip_file_t* file = libzip().zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  // Checked after the open and after the read, so a disc failure throws instead of giving Damaged.
  rethrow();
  if (!file) return Taken::Damaged;
  bool tooLarge = false;
  const bool whole = readEntry(file, [&](std::string_view piece) {
    tooLarge = into.size() + piece.size() > kMaxTakenBytes;
    if (!tooLarge) into.append(piece);
    return !tooLarge;
  });
  rethrow();
  if (whole) return Taken::Whole;
  // `into` is left empty on every answer but Whole.
  into.clear();
  return tooLarge ? Taken::TooLarge : Taken::Damaged;
}

Jar::Check Jar::checkEntries() const {
  Check check;
  if (!archive_ || tooManyEntries()) return check;
  uint64_t inflated = 0;
  for (zip_uint64_t i = 0; i < entries_; ++i) {
    if (stop_.stop_requested()) throw disc::StopAsked();
    zip_stat_t stat;
    const bool stated = libzip().zip_stat_index(archive_, i, 0, &stat) == 0;
    // An entry whose name libzip cannot give is listed by its index, as "#3".
    const std::string name = stated && (stat.valid & ZIP_STAT_NAME) ? stat.name : "#" + std::to_string(i);
    // Stated sizes, summed over the entries, end the check before opening one that would pass
    // kMaxInflatedBytes.
    if (stated && (stat.valid & ZIP_STAT_SIZE) && inflated + stat.size > kMaxInflatedBytes) {
      check.overBound = true;
      return check;
    }
    zip_file_t* file = libzip().zip_fopen_index(archive_, i, 0);
    rethrow();
    if (!file) {
      // An entry that will not open is listed and the check goes on.
      check.damaged.push_back(name);
      continue;
    }
    bool stopped = false;
    const bool whole = readEntry(file, [&](std::string_view piece) {
      inflated += piece.size();
      check.overBound = inflated > kMaxInflatedBytes;
      // A stop is looked for at every block too, so one large entry does not hold it up.
      stopped = stop_.stop_requested();
      return !check.overBound && !stopped;
    });
    rethrow();
    if (stopped) throw disc::StopAsked();
    // Over the bound, the check ends with the damaged names found so far.
    if (check.overBound) return check;
    if (!whole) check.damaged.push_back(name);
  }
  return check;
}

}  // namespace java
