#include "catalog/image_source.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <sys/stat.h>

#include <algorithm>

#include "catalog/cue_sheet.h"
#include "catalog/iso_folders.h"
#include "catalog/raw_frames.h"

namespace catalog {
namespace {

namespace fs = std::filesystem;

// Damaged images make libcdio talk on stderr; its findings reach the person as our messages.
void quietLogs(cdio_log_level_t, const char*) {}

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

uint64_t fileSize(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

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

  bool readSectors(uint32_t first, uint32_t count, char* into) override {
    return cdio_read_data_sectors(cd_, into, static_cast<lsn_t>(first), kSectorBytes, count) == DRIVER_OP_SUCCESS;
  }
  uint64_t sectorLimit() const override { return limit_; }

 private:
  CdIo_t* cd_;
  uint64_t limit_ = 0;
};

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

std::optional<OpenedImage> openImageSource(const fs::path& file) {
  static const bool quiet = (cdio_log_set_handler(quietLogs), true);
  (void)quiet;
  if (looksLikeCueSheet(file)) {
    // The sheet names the data file; only a regular file beside it is read.
    if (!cueSheetNamesFilesBesideIt(file)) return std::nullopt;
    CdIo_t* cd = cdio_open_cue(file.c_str());
    return cd ? withIsoVolume(std::make_unique<CdImage>(cd)) : std::nullopt;
  }
  if (fileSize(file) < 17 * kSectorBytes) return std::nullopt;  // not even the volume descriptor
  // An ISO file; also a Nero image whose data track starts the file, its tables at the end.
  if (auto iso = openIsoFile(file)) return iso;
  // A Nero image whose data track is elsewhere, found from the image's own tables. libcdio's Nero
  // driver is not used: it trusts the tables' sizes and offsets.
  if (auto nero = openNeroImage(file)) return nero;
  // Raw frames without their cue sheet.
  return openRawFrames(file);
}

}  // namespace catalog
