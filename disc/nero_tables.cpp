#include "disc/nero_tables.h"

#include <unistd.h>

#include <cstring>
#include <string_view>

namespace disc {
namespace {

uint64_t big(const unsigned char* p, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

// The bytes a sector of the given track mode takes in the file; 0 for audio and unknown modes.
uint32_t sectorBytesOfMode(uint64_t mode) {
  switch (mode) {
    case 0x00:  // mode 1, user data only
    case 0x02:  // mode 2 form 1, user data only
      return 2048;
    case 0x03:  // mode 2, without sync and header
      return 2336;
    case 0x05:  // mode 1, raw
    case 0x06:  // mode 2, raw
      return 2352;
    case 0x0F:  // mode 1, raw with subchannel
    case 0x11:  // mode 2, raw with subchannel
      return 2448;
    default:
      return 0;
  }
}

bool addTrack(std::vector<NeroTrack>& tracks, uint64_t offset, uint64_t end, uint32_t sectorBytes, uint64_t fileBytes) {
  if (!sectorBytes) return true;  // audio: no file system there, but no damage either
  if (offset > end || end > fileBytes) return false;
  tracks.push_back({offset, sectorBytes, (end - offset) / sectorBytes});
  return true;
}

// "DAOX"/"DAOI": a 22-byte head (size, UPC, TOC type, first and last track), then one entry a track:
// ISRC (12), sector size (2), mode (2), 2 unknown, then index 0, index 1 and the end, 8 or 4 bytes each.
bool readDao(std::string_view payload, bool wide, std::vector<NeroTrack>& tracks, uint64_t fileBytes) {
  const size_t field = wide ? 8 : 4;
  const size_t entry = 18 + 3 * field;
  if (payload.size() < 22) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(payload.data());
  for (size_t at = 22; at + entry <= payload.size(); at += entry) {
    const unsigned char* e = p + at;
    const uint32_t sectorBytes = static_cast<uint32_t>(big(e + 12, 2));
    const uint64_t mode = big(e + 14, 2);
    const uint64_t index1 = big(e + 18 + field, static_cast<int>(field));
    const uint64_t end = big(e + 18 + 2 * field, static_cast<int>(field));
    if (mode == 0x07 || mode == 0x08 || mode == 0x10) continue;  // audio
    if (sectorBytes != 2048 && sectorBytes != 2336 && sectorBytes != 2352 && sectorBytes != 2448) return false;
    if (!addTrack(tracks, index1, end, sectorBytes, fileBytes)) return false;
  }
  return true;
}

// "ETN2"/"ETNF": one entry a track: offset and length (8 or 4 bytes each), mode (4), then 12 or 8
// bytes this reader needs not.
bool readTao(std::string_view payload, bool wide, std::vector<NeroTrack>& tracks, uint64_t fileBytes) {
  const size_t field = wide ? 8 : 4;
  const size_t entry = wide ? 32 : 20;
  const auto* p = reinterpret_cast<const unsigned char*>(payload.data());
  for (size_t at = 0; at + entry <= payload.size(); at += entry) {
    const uint64_t offset = big(p + at, static_cast<int>(field));
    const uint64_t length = big(p + at + field, static_cast<int>(field));
    const uint64_t mode = big(p + at + 2 * field, 4);
    if (offset > fileBytes || length > fileBytes - offset || !addTrack(tracks, offset, offset + length, sectorBytesOfMode(mode), fileBytes)) return false;
  }
  return true;
}

}  // namespace

std::optional<NeroFooter> neroFooter(const unsigned char (&tail)[12], uint64_t fileBytes) {
  NeroFooter footer;
  if (fileBytes < sizeof tail) return std::nullopt;
  if (std::memcmp(tail, "NER5", 4) == 0) {
    footer = {big(tail + 4, 8), 12};
  } else if (std::memcmp(tail + 4, "NERO", 4) == 0) {
    footer = {big(tail + 8, 4), 8};
  } else {
    return std::nullopt;
  }
  if (footer.chunksAt > fileBytes - footer.footerBytes) return std::nullopt;
  if (fileBytes - footer.footerBytes - footer.chunksAt > kMaxNeroChunkBytes) return std::nullopt;
  return footer;
}

std::optional<std::vector<NeroTrack>> parseNeroChunks(const std::vector<unsigned char>& chunks, uint64_t fileBytes) {
  std::vector<NeroTrack> tracks;
  size_t at = 0;
  while (at + 8 <= chunks.size()) {
    const std::string_view id(reinterpret_cast<const char*>(chunks.data() + at), 4);
    const uint64_t size = big(chunks.data() + at + 4, 4);
    at += 8;
    if (id == "END!") return tracks;
    if (size > chunks.size() - at) return std::nullopt;
    const std::string_view payload(reinterpret_cast<const char*>(chunks.data() + at), static_cast<size_t>(size));
    at += static_cast<size_t>(size);
    bool sound = true;
    if (id == "DAOX" || id == "DAOI") sound = readDao(payload, id == "DAOX", tracks, fileBytes);
    if (id == "ETN2" || id == "ETNF") sound = readTao(payload, id == "ETN2", tracks, fileBytes);
    if (!sound) return std::nullopt;
  }
  return std::nullopt;  // the chain must end with "END!"
}

std::optional<std::vector<NeroTrack>> readNeroTables(const ImageBytes& image) {
  const uint64_t fileBytes = image.size();
  unsigned char tail[12];
  if (fileBytes < sizeof tail || !image.readAt(tail, sizeof tail, fileBytes - sizeof tail)) return std::nullopt;
  const std::optional<NeroFooter> footer = neroFooter(tail, fileBytes);
  if (!footer) return std::nullopt;
  std::vector<unsigned char> chunks(fileBytes - footer->footerBytes - footer->chunksAt);
  if (!image.readAt(chunks.data(), chunks.size(), footer->chunksAt)) return std::nullopt;
  return parseNeroChunks(chunks, fileBytes);
}

}  // namespace disc
