#pragma once
// Copies a file or a folder of a disc (with its subfolders) onto the host, for the desktop to
// open what an image holds. Whatever was copied when it fails or is stopped is removed again:
// a half copy is never left where a whole one is expected.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <stop_token>

#include "catalog/disc.h"

namespace catalog {

struct CopyProgress {
  std::atomic<uint64_t> bytesDone{0};
  std::atomic<uint64_t> bytesTotal{0};  // known once the folders are listed
};

// Copies `from` to `to`, which must not exist yet, through a sibling folder that is renamed into
// place at the end. Throws CatalogueError; returns false when stopped.
bool copyOut(const Disc& disc, const DiscPath& from, const std::filesystem::path& to, CopyProgress& progress,
             std::stop_token stop);

}  // namespace catalog
