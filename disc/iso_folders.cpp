#include "disc/iso_folders.h"

#include <unicode/ustring.h>

#include <chrono>
#include <cstring>
#include <string>
#include <string_view>

namespace disc {
namespace {

// A record's fixed part: its length, extent (at 2), size (at 10), flags (at 25), name length (at
// 32), then the name; its system use area follows the name (and a pad byte after an even one).
constexpr size_t kFixedBytes = 33;
constexpr unsigned char kFolderFlag = 0x02;
constexpr unsigned char kAssociatedFlag = 0x04;  // a resource fork beside a file of that name

// How many continuation areas one record's Rock Ridge entries may chain: more is a loop.
constexpr int kMaxContinuations = 16;
constexpr uint32_t kMaxContinuationBytes = 4 * kSectorBytes;
// The continuation bytes one folder's records may read in all: a real folder's names and links
// need a few hundred kilobytes at most; past this its records keep what they read in place.
constexpr uint64_t kMaxFolderContinuationBytes = 8u << 20;
// A name longer than any file system takes is damage, as is a link longer than a host's path.
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kMaxLinkBytes = 4096;

uint32_t little32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

std::optional<std::vector<unsigned char>> readBytes(ImageSource& source, uint32_t extent, uint64_t size) {
  const uint64_t sectors = (size + kSectorBytes - 1) / kSectorBytes;
  if (uint64_t{extent} + sectors > source.sectorLimit()) return std::nullopt;
  std::vector<unsigned char> bytes(sectors * kSectorBytes);
  if (sectors && !source.readSectors(extent, static_cast<uint32_t>(sectors), reinterpret_cast<char*>(bytes.data()))) {
    return std::nullopt;
  }
  return bytes;
}

struct Record {
  const unsigned char* bytes;
  size_t length;
  size_t nameLength;

  std::string_view name() const { return {reinterpret_cast<const char*>(bytes + kFixedBytes), nameLength}; }
  bool dotOrDotDot() const { return nameLength == 1 && (bytes[kFixedBytes] == 0 || bytes[kFixedBytes] == 1); }
  // The system use area, after `skip` bytes of it; empty when the record has none.
  std::basic_string_view<unsigned char> systemUse(size_t skip) const {
    const size_t start = kFixedBytes + nameLength + (nameLength % 2 == 0 ? 1 : 0) + skip;
    return start < length ? std::basic_string_view<unsigned char>(bytes + start, length - start)
                          : std::basic_string_view<unsigned char>{};
  }
};

// The well-formed records of a folder's sectors, in order.
std::vector<Record> recordsOf(const std::vector<unsigned char>& bytes) {
  std::vector<Record> out;
  for (size_t s = 0; s + kSectorBytes <= bytes.size(); s += kSectorBytes) {
    const unsigned char* sector = bytes.data() + s;
    for (size_t at = 0; at + kFixedBytes + 1 <= kSectorBytes && sector[at] != 0;) {
      const size_t length = sector[at];
      const size_t nameLength = sector[at + 32];
      if (length < kFixedBytes + 1 || at + length > kSectorBytes || nameLength == 0 || kFixedBytes + nameLength > length) break;
      out.push_back({sector + at, length, nameLength});
      at += length;
    }
  }
  return out;
}

std::string jolietName(std::string_view name) {
  std::u16string wide;
  for (size_t i = 0; i + 1 < name.size(); i += 2) {
    wide += static_cast<char16_t>(static_cast<unsigned char>(name[i]) << 8 | static_cast<unsigned char>(name[i + 1]));
  }
  std::string utf8(wide.size() * 3, '\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &written, reinterpret_cast<const UChar*>(wide.data()),
                     static_cast<int32_t>(wide.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  utf8.resize(static_cast<size_t>(written));
  return utf8;
}

// What a record's Rock Ridge entries say of it.
struct RockRidge {
  std::string name;  // "NM": the name, joined from its parts
  bool named = false;
  bool nameTooLong = false;  // then the record's own name stands
  std::string link;  // "SL": a symbolic link's target, its components joined by "/"
  bool linked = false;
  bool linkContinues = false;  // the last component goes on in the next
  bool relocated = false;      // "RE": a folder moved here from deeper down; it is listed where "CL" names it
  std::optional<uint32_t> childLink;  // "CL": this record stands for the folder at that extent
};

void addLinkComponents(RockRidge& rr, std::basic_string_view<unsigned char> components) {
  while (components.size() >= 2) {
    const unsigned char flags = components[0];
    const size_t length = components[1];
    if (2 + length > components.size()) return;
    const std::string_view content(reinterpret_cast<const char*>(components.data() + 2), length);
    components.remove_prefix(2 + length);
    if (flags & 0x08) {  // the root: the target is a path of the host
      rr.link.assign(1, '/');
      rr.linkContinues = false;
      continue;
    }
    const std::string_view part = flags & 0x02 ? "." : flags & 0x04 ? ".." : content;
    if (!rr.linkContinues && !rr.link.empty() && rr.link.back() != '/') rr.link += '/';
    rr.link += part;
    rr.linkContinues = (flags & 0x01) != 0;
  }
}

// Reads the entries of one system use area; returns where its continuation lies ("CE"), if any.
struct Continuation {
  uint32_t extent, offset, size;
};
std::optional<Continuation> readEntries(std::basic_string_view<unsigned char> area, RockRidge& rr) {
  std::optional<Continuation> next;
  while (area.size() >= 4) {
    const size_t length = area[2];
    if (length < 4 || length > area.size()) break;
    const std::basic_string_view<unsigned char> entry = area.substr(0, length);
    area.remove_prefix(length);
    const auto is = [&](const char* signature) { return entry[0] == signature[0] && entry[1] == signature[1]; };
    if (is("ST")) break;
    if (is("CE") && length >= 28) {
      next = Continuation{little32(&entry[4]), little32(&entry[12]), little32(&entry[20])};
    } else if (is("NM") && length >= 5 && !(entry[4] & 0x06)) {  // not "." nor ".."
      if (rr.name.size() + (length - 5) > kMaxNameBytes) rr.nameTooLong = true;
      if (!rr.nameTooLong) rr.name.append(reinterpret_cast<const char*>(entry.data() + 5), length - 5);
      rr.named = true;
    } else if (is("SL") && length >= 5) {
      if (rr.link.size() <= kMaxLinkBytes) addLinkComponents(rr, entry.substr(5));
      rr.linked = true;
    } else if (is("RE")) {
      rr.relocated = true;
    } else if (is("CL") && length >= 12) {
      rr.childLink = little32(&entry[4]);
    }
  }
  return next;
}

// `budget`: the continuation bytes the folder may still read.
RockRidge rockRidgeOf(ImageSource& source, const Record& record, uint8_t skip, uint64_t& budget) {
  RockRidge rr;
  std::optional<Continuation> next = readEntries(record.systemUse(skip), rr);
  for (int followed = 0; next && followed < kMaxContinuations; ++followed) {
    const Continuation c = *next;
    next.reset();
    if (c.offset >= kSectorBytes || c.size > kMaxContinuationBytes || uint64_t{c.offset} + c.size > budget) break;
    budget -= uint64_t{c.offset} + c.size;
    const auto bytes = readBytes(source, c.extent, uint64_t{c.offset} + c.size);
    if (!bytes) break;
    next = readEntries(std::basic_string_view<unsigned char>(bytes->data() + c.offset, c.size), rr);
  }
  return rr;
}

// A record's date: years since 1900, month, day, hour, minute, second, and the zone's offset from
// UTC in quarter hours. Nothing where it is all zero (not recorded) or no date.
std::optional<timespec> recordedTime(const unsigned char* at) {
  using namespace std::chrono;
  const year_month_day date{year{1900 + at[0]}, month{at[1]}, day{at[2]}};
  const auto offset = static_cast<signed char>(at[6]);
  if (!date.ok() || at[3] > 23 || at[4] > 59 || at[5] > 59 || offset < -48 || offset > 52) return std::nullopt;
  const int64_t days = sys_days(date).time_since_epoch().count();
  timespec time{};
  time.tv_sec = static_cast<time_t>(days * 86400 + at[3] * 3600 + at[4] * 60 + at[5] - offset * 900);
  return time;
}

// The size of the folder at `extent`, from its own "." record.
std::optional<uint32_t> folderSizeAt(ImageSource& source, uint32_t extent) {
  const auto bytes = readBytes(source, extent, kSectorBytes);
  if (!bytes) return std::nullopt;
  const std::vector<Record> records = recordsOf(*bytes);
  if (records.empty() || !records.front().dotOrDotDot()) return std::nullopt;
  return little32(records.front().bytes + 10);
}

}  // namespace

std::optional<IsoVolume> readIsoVolume(ImageSource& source) {
  std::optional<IsoVolume> volume;
  unsigned char d[kSectorBytes];
  for (uint32_t s = 16; s < 48 && source.readSectors(s, 1, reinterpret_cast<char*>(d)); ++s) {
    if (std::memcmp(d + 1, "CD001", 5) != 0 || d[0] == 255) break;
    IsoVolume found;
    found.rootExtent = little32(d + 156 + 2);
    found.rootSize = little32(d + 156 + 10);
    // A supplementary descriptor with one of the three UCS-2 escape sequences is Joliet's.
    found.joliet = d[0] == 2 && d[88] == 0x25 && d[89] == 0x2F && (d[90] == 0x40 || d[90] == 0x43 || d[90] == 0x45);
    if (found.joliet) return found;
    if (d[0] == 1 && !volume) volume = found;
  }
  if (!volume || volume->rootExtent == 0) return std::nullopt;
  // Rock Ridge: the root's "." record starts its system use area with "SP", which says how many
  // bytes the entries of every other record skip.
  if (const auto bytes = readBytes(source, volume->rootExtent, kSectorBytes)) {
    const std::vector<Record> records = recordsOf(*bytes);
    if (!records.empty() && records.front().dotOrDotDot()) {
      const auto area = records.front().systemUse(0);
      if (area.size() >= 7 && area[0] == 'S' && area[1] == 'P' && area[2] >= 7 && area[4] == 0xBE && area[5] == 0xEF) {
        volume->rockRidge = true;
        volume->suspSkip = area[6];
      }
    }
  }
  return volume;
}

std::optional<OpenedImage> withIsoVolume(std::unique_ptr<ImageSource> source) {
  if (!source) return std::nullopt;
  const std::optional<IsoVolume> volume = readIsoVolume(*source);
  if (!volume) return std::nullopt;
  return OpenedImage{std::move(source), *volume};
}

std::optional<std::vector<ImageEntry>> readIsoFolder(ImageSource& source, const IsoVolume& volume, uint32_t extent,
                                                     uint64_t size) {
  if (size > kMaxFolderBytes) return std::nullopt;
  const auto bytes = readBytes(source, extent, size);
  if (!bytes) return std::nullopt;
  std::vector<ImageEntry> entries;
  uint64_t continuationBudget = kMaxFolderContinuationBytes;
  for (const Record& record : recordsOf(*bytes)) {
    if (entries.size() == kMaxFolderEntries) break;
    if (record.dotOrDotDot() || (record.bytes[25] & kAssociatedFlag)) continue;
    ImageEntry entry;
    entry.rawName = volume.joliet ? jolietName(record.name()) : std::string(record.name());
    entry.folder = (record.bytes[25] & kFolderFlag) != 0;
    entry.extent = little32(record.bytes + 2);
    entry.size = little32(record.bytes + 10);
    entry.modified = recordedTime(record.bytes + 18);
    if (volume.rockRidge && !volume.joliet) {
      RockRidge rr = rockRidgeOf(source, record, volume.suspSkip, continuationBudget);
      if (rr.relocated) continue;
      if (rr.named && !rr.nameTooLong && !rr.name.empty()) entry.rawName = std::move(rr.name);
      if (rr.linked) {
        if (rr.link.empty() || rr.link.size() > kMaxLinkBytes) continue;  // a link to nothing
        entry.linkTarget = std::move(rr.link);
      }
      if (rr.childLink) {
        const auto childSize = folderSizeAt(source, *rr.childLink);
        if (!childSize) continue;
        entry.folder = true;
        entry.extent = *rr.childLink;
        entry.size = *childSize;
      }
    }
    entries.push_back(std::move(entry));
  }
  return finishEntries(std::move(entries), source.sectorLimit());
}

}  // namespace disc
