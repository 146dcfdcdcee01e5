#pragma once
// The track tables a Nero image (.nrg) keeps at its end: a footer ("NER5" with a 64-bit offset, or
// "NERO" with a 32-bit one) points to a chain of chunks; the DAO chunks ("DAOX", "DAOI") and the
// track-at-once ones ("ETN2", "ETNF") say where each track's sectors lie in the file and how large
// they are. Every number is checked against the file before it is believed.
#include <cstdint>
#include <optional>
#include <vector>

#include "disc/image_bytes.h"

namespace disc {

struct NeroTrack {
  uint64_t offset = 0;       // the byte of the file where the track's first sector starts
  uint32_t sectorBytes = 0;  // 2048, 2336, 2352 or 2448 (2352 and 96 bytes of subchannel)
  uint64_t sectors = 0;
};

// The data tracks of the image, in the order its tables give them; nullopt when it has no Nero
// footer or its tables are damaged.
std::optional<std::vector<NeroTrack>> readNeroTables(const ImageBytes& image);

// The tables alone, given the chunk chain's bytes (from the footer's offset to the footer).
std::optional<std::vector<NeroTrack>> parseNeroChunks(const std::vector<unsigned char>& chunks, uint64_t fileBytes);

// The footer's offset of the chunk chain and the footer's size; nullopt when `tail` (the last 12
// bytes of the file) is no Nero footer.
struct NeroFooter {
  uint64_t chunksAt = 0;
  uint32_t footerBytes = 0;
};
std::optional<NeroFooter> neroFooter(const unsigned char (&tail)[12], uint64_t fileBytes);

// Chunk chains larger than this are damage: a real one holds a few hundred bytes a track.
inline constexpr uint64_t kMaxNeroChunkBytes = 1u << 20;

}  // namespace disc
