// The folder records of an ISO 9660 image, well formed and damaged: the names and links a
// folder gives, and no read outside a record, its system use area or the image, whatever the
// lengths in them claim.
#include "disc/iso_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using disc::kSectorBytes;
using namespace std::string_literals;

// An image held in memory, sector by sector; each sector is a string of exactly 2,048 bytes so
// that AddressSanitizer sees any read past one.
class MemoryImage : public disc::ImageSource {
 public:
  explicit MemoryImage(size_t sectors) : sectors_(sectors, std::string(kSectorBytes, '\0')) {}
  bool readSectors(uint32_t first, uint32_t count, char* into) override {
    if (uint64_t{first} + count > sectors_.size()) return false;
    for (uint32_t i = 0; i < count; ++i) std::memcpy(into + size_t{i} * kSectorBytes, sectors_[first + i].data(), kSectorBytes);
    return true;
  }
  uint64_t sectorLimit() const override { return sectors_.size(); }
  void put(uint32_t sector, size_t at, const std::string& bytes) { sectors_.at(sector).replace(at, bytes.size(), bytes); }

 private:
  std::vector<std::string> sectors_;
};

void put733(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    bytes[at + 7 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

constexpr char kFolder = 0x02;

std::string record(const std::string& name, uint32_t extent, uint32_t size, char flags = 0, const std::string& systemUse = "") {
  std::string r(33, '\0');
  r += name;
  if (name.size() % 2 == 0) r += '\0';
  r += systemUse;
  r[0] = static_cast<char>(r.size());
  put733(r, 2, extent);
  put733(r, 10, size);
  r[25] = flags;
  r[32] = static_cast<char>(name.size());
  return r;
}

// A system use entry: signature, length, version 1, data.
std::string entry(const char* signature, const std::string& data) {
  return std::string(signature, 2) + static_cast<char>(4 + data.size()) + '\x01' + data;
}

std::string continuation(uint32_t extent, uint32_t offset, uint32_t size) {
  std::string data(24, '\0');
  put733(data, 0, extent);
  put733(data, 8, offset);
  put733(data, 16, size);
  return entry("CE", data);
}

std::string component(char flags, const std::string& content = "") {
  return std::string(1, flags) + static_cast<char>(content.size()) + content;
}

// Sectors: 16 the primary descriptor, 17 the set's end, 18 the root, 19 a folder, 20 a file's
// bytes, 21 a spare sector for continuation areas; 22 in all.
constexpr uint32_t kRoot = 18, kOther = 19, kFile = 20, kSpare = 21, kSectors = 22;

struct Folder {
  const char* name;
  std::string records;  // the root's records after "." and ".."
  std::string spare;    // what sector 21 holds
  std::vector<std::string> listing;  // "name", "name/" for a folder, "name -> target" for a link
};

void PrintTo(const Folder& f, std::ostream* os) { *os << f.name; }

class RockRidgeFolders : public testing::TestWithParam<Folder> {};

TEST_P(RockRidgeFolders, ListOnlyWhatTheirRecordsHold) {
  MemoryImage image(kSectors);
  std::string pvd(kSectorBytes, '\0');
  pvd[0] = 1;
  pvd.replace(1, 5, "CD001");
  pvd.replace(156, 34, record(std::string(1, '\0'), kRoot, kSectorBytes, kFolder));
  image.put(16, 0, pvd);
  image.put(17, 0, "\xFF" "CD001");
  const std::string sp = entry("SP", "\xBE\xEF\x00"s);
  image.put(kRoot, 0, record(std::string(1, '\0'), kRoot, kSectorBytes, kFolder, sp) +
                          record(std::string(1, '\1'), kRoot, kSectorBytes, kFolder) + GetParam().records);
  image.put(kOther, 0, record(std::string(1, '\0'), kOther, kSectorBytes, kFolder));
  image.put(kSpare, 0, GetParam().spare);

  const auto volume = disc::readIsoVolume(image);
  ASSERT_TRUE(volume);
  EXPECT_TRUE(volume->rockRidge);
  const auto entries = disc::readIsoFolder(image, *volume, volume->rootExtent, volume->rootSize);
  ASSERT_TRUE(entries);
  std::vector<std::string> listing;
  for (const disc::ImageEntry& e : *entries) {
    listing.push_back(e.name + (e.folder ? "/" : "") + (e.linkTarget.empty() ? "" : " -> " + e.linkTarget));
  }
  std::sort(listing.begin(), listing.end());
  EXPECT_EQ(listing, GetParam().listing);
}

const std::string kPlain = record("PLAIN.TXT;1", kFile, 10);

INSTANTIATE_TEST_SUITE_P(
    Records, RockRidgeFolders,
    testing::Values(
        Folder{"plain_and_rock_ridge_names",
               kPlain + record("FOTO.JPG;1", kFile, 10, 0, entry("NM", "\0foto"s) + entry("NM", "\0.jpg"s)),
               "",
               {"PLAIN.TXT", "foto.jpg"}},
        Folder{"a_link_and_a_link_to_the_host",
               record("NEAR.JPG;1", kFile, 0, 0,
                      entry("NM", "\0near.jpg"s) + entry("SL", "\0"s + component(4) + component(0, "Store") + component(1, "fo")) +
                          entry("SL", "\0"s + component(0, "to.jpg"))) +
                   record("HOST;1", kFile, 0, 0, entry("SL", "\0"s + component(8) + component(0, "etc"))),
               "",
               {"HOST -> /etc", "near.jpg -> ../Store/foto.jpg"}},
        // The record libcdio 2.1 copied past its buffer: the name's length runs past the
        // record, which ends the folder's sector.
        Folder{"name_longer_than_its_record", kPlain + [] {
                 std::string r = record("BAD.JPG;1", kFile, 10);
                 r[32] = static_cast<char>(200);
                 return r;
               }() + record("AFTER.TXT;1", kFile, 10),
               "",
               {"PLAIN.TXT"}},
        Folder{"entry_longer_than_the_system_use_area",
               record("FOTO.JPG;1", kFile, 10, 0, "NM\xF0\x01\0long"s), "", {"FOTO.JPG"}},
        Folder{"link_component_longer_than_its_entry",
               kPlain + record("LINK;1", kFile, 0, 0, entry("SL", "\0\0\xC8x"s)), "", {"PLAIN.TXT"}},
        Folder{"name_continued_past_the_image",
               record("FOTO.JPG;1", kFile, 10, 0, continuation(kSectors + 5, 0, 20)), "", {"FOTO.JPG"}},
        Folder{"name_continued_at_an_offset_past_its_sector",
               record("FOTO.JPG;1", kFile, 10, 0, continuation(kSpare, kSectorBytes, 20)), "", {"FOTO.JPG"}},
        Folder{"name_continued_in_a_loop",
               record("FOTO.JPG;1", kFile, 10, 0, continuation(kSpare, 0, 40)),
               entry("NM", "\1x"s) + continuation(kSpare, 0, 40),
               {"xxxxxxxxxxxxxxxx"}},
        Folder{"relocated_folder_listed_where_its_child_link_is",
               record("DEEP", kOther, kSectorBytes, kFolder, entry("RE", "")) +
                   record("MOVED;1", kFile, 0, 0, entry("NM", "\0moved"s) + entry("CL", "\x13\0\0\0\0\0\0\x13"s)) +
                   record("LOST;1", kFile, 0, 0, entry("CL", "\xFF\0\0\0\0\0\0\xFF"s)),
               "",
               {"moved/"}},
        // 46 records of 40 bytes after PLAIN.TXT leave 89 bytes of the sector; one claiming 200 ends it.
        Folder{"record_running_past_its_sector",
               [] {
                 std::string records = kPlain;
                 for (int i = 0; i < 46; ++i) records += record("F.TXT;1", kFile, 10);
                 std::string past = record("PAST.TXT;1", kFile, 10);
                 past[0] = static_cast<char>(200);
                 return records + past;
               }(),
               "",
               [] {
                 std::vector<std::string> listing(46, "F.TXT");
                 listing.push_back("PLAIN.TXT");
                 return listing;
               }()},
        Folder{"name_continued_at_an_offset_in_its_sector",
               record("FOTO.JPG;1", kFile, 10, 0, continuation(kSpare, 100, 12)),
               entry("NM", "\0wrong"s) + std::string(90, '\0') + entry("NM", "\0right"s),
               {"right"}},
        // A name past 255 bytes, in parts across a continuation: the record's own name stands.
        Folder{"name_longer_than_any_file_system_takes",
               record("LONG.TXT;1", kFile, 10, 0, entry("NM", "\0"s + std::string(150, 'a')) + continuation(kSpare, 0, 155)),
               entry("NM", "\0"s + std::string(150, 'b')),
               {"LONG.TXT"}}),
    [](const testing::TestParamInfo<Folder>& info) { return info.param.name; });

}  // namespace
