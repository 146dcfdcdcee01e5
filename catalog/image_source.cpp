#include "catalog/image_source.h"

#include <cdio/cdio.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "catalog/cue_sheet.h"
#include "catalog/raw_frames.h"

namespace catalog {
namespace {

namespace fs = std::filesystem;

// Damaged images make libcdio talk on stderr; its findings reach the person as our messages.
void quietLogs(cdio_log_level_t, const char*) {}

// A folder larger than this is damage, not a folder of a CD (a CD holds 700 MB in all).
constexpr uint64_t kMaxFolderBytes = 16u << 20;

std::string displayName(std::string raw) {
  // "FOTO.JPG;1": the version is no part of the name; nor is the dot of "README.;1".
  if (const size_t semicolon = raw.rfind(';'); semicolon != std::string::npos && semicolon + 1 < raw.size() &&
                                               std::all_of(raw.begin() + static_cast<std::ptrdiff_t>(semicolon) + 1,
                                                           raw.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    raw.resize(semicolon);
  }
  if (raw.size() > 1 && raw.back() == '.') raw.pop_back();
  return raw;
}

bool usableName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::vector<ImageEntry> entriesOf(CdioList_t* list, uint64_t sectorLimit) {
  std::vector<ImageEntry> out;
  CdioListNode_t* node;
  _CDIO_LIST_FOREACH(node, list) {
    const auto* stat = static_cast<const iso9660_stat_t*>(_cdio_list_node_data(node));
    if (!stat) continue;
    ImageEntry entry;
    entry.rawName = stat->filename;
    entry.folder = stat->type == iso9660_stat_s::_STAT_DIR;
    entry.extent = stat->lsn;
    entry.size = stat->size;
    if (stat->rr.b3_rock == yep && stat->rr.psz_symlink && stat->rr.i_symlink > 0) {
      entry.linkTarget.assign(stat->rr.psz_symlink, strnlen(stat->rr.psz_symlink, static_cast<size_t>(stat->rr.i_symlink)));
    }
    out.push_back(std::move(entry));
  }
  iso9660_filelist_free(list);
  return finishEntries(std::move(out), sectorLimit);
}

uint64_t fileSize(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

// An ISO file, or a raw image libcdio finds the file system in by its frames.
class IsoFile : public ImageSource {
 public:
  IsoFile(iso9660_t* iso, uint64_t bytes) : iso_(iso), limit_(bytes / kSectorBytes) {}
  ~IsoFile() override { iso9660_close(iso_); }
  IsoFile(const IsoFile&) = delete;
  IsoFile& operator=(const IsoFile&) = delete;

  std::optional<std::vector<ImageEntry>> readFolder(const std::string& rawPath) override {
    CdioList_t* list = iso9660_ifs_readdir(iso_, rawPath.c_str());
    if (!list) return std::nullopt;
    return entriesOf(list, limit_);
  }
  bool readSectors(uint32_t first, uint32_t count, char* into) override {
    const long want = static_cast<long>(count) * kSectorBytes;
    return iso9660_iso_seek_read(iso_, into, first, count) == want;
  }
  uint64_t sectorLimit() const override { return limit_; }

 private:
  iso9660_t* iso_;
  uint64_t limit_;
};

// A BIN/CUE pair, through libcdio's image driver and its track table.
class CdImage : public ImageSource {
 public:
  explicit CdImage(CdIo_t* cd) : cd_(cd) {
    const lsn_t last = cdio_get_disc_last_lsn(cd_);
    limit_ = last == CDIO_INVALID_LSN || last < 0 ? 0 : static_cast<uint64_t>(last) + 1;
  }
  ~CdImage() override { cdio_destroy(cd_); }
  CdImage(const CdImage&) = delete;
  CdImage& operator=(const CdImage&) = delete;

  std::optional<std::vector<ImageEntry>> readFolder(const std::string& rawPath) override {
    CdioList_t* list = iso9660_fs_readdir(cd_, rawPath.c_str());
    if (!list) return std::nullopt;
    return entriesOf(list, limit_);
  }
  bool readSectors(uint32_t first, uint32_t count, char* into) override {
    return cdio_read_data_sectors(cd_, into, static_cast<lsn_t>(first), kSectorBytes, count) == DRIVER_OP_SUCCESS;
  }
  uint64_t sectorLimit() const override { return limit_; }

 private:
  CdIo_t* cd_;
  uint64_t limit_ = 0;
};

std::unique_ptr<ImageSource> openCd(CdIo_t* cd) {
  if (!cd) return nullptr;
  if (!iso9660_fs_read_superblock(cd, ISO_EXTENSION_ALL)) {
    cdio_destroy(cd);
    return nullptr;
  }
  return std::make_unique<CdImage>(cd);
}

}  // namespace

std::vector<ImageEntry> finishEntries(std::vector<ImageEntry> entries, uint64_t sectorLimit) {
  std::vector<ImageEntry> out;
  for (ImageEntry& entry : entries) {
    entry.name = displayName(entry.rawName);
    if (!usableName(entry.rawName) || !usableName(entry.name)) continue;
    // An extent past the end of the image cannot be read; a folder of absurd size is damage.
    const uint64_t sectors = (entry.size + kSectorBytes - 1) / kSectorBytes;
    if (uint64_t{entry.extent} + sectors > sectorLimit) continue;
    if (entry.folder && entry.size > kMaxFolderBytes) continue;
    out.push_back(std::move(entry));
  }
  return out;
}

std::unique_ptr<ImageSource> openImageSource(const fs::path& file) {
  static const bool quiet = (cdio_log_set_handler(quietLogs), true);
  (void)quiet;
  const uint64_t bytes = fileSize(file);
  if (looksLikeCueSheet(file)) {
    // The sheet names the data file; only a regular file beside it is read.
    if (!cueSheetNamesFilesBesideIt(file)) return nullptr;
    return openCd(cdio_open_cue(file.c_str()));
  }
  if (bytes < 17 * kSectorBytes) return nullptr;  // not even the volume descriptor
  // An ISO file; also a Nero image whose data track starts the file, its tables at the end.
  if (iso9660_t* iso = iso9660_open_ext(file.c_str(), ISO_EXTENSION_ALL)) return std::make_unique<IsoFile>(iso, bytes);
  // A Nero image whose data track is elsewhere, found from the image's own tables. libcdio's Nero
  // driver is not used: it trusts the tables' sizes and offsets.
  if (auto nero = openNeroImage(file)) return nero;
  // Raw frames without their cue sheet.
  return openRawFrames(file);
}

}  // namespace catalog
