#pragma once
// What the desktop opens of a disc image: its own copy of the folder, made once in the user's
// cache, $XDG_CACHE_HOME/disc-catalog/<the image's identity>/<the folder's path on the disc>, and
// reused afterwards. A copy that takes longer than half a second shows its progress and can be
// cancelled; nothing half copied is ever opened.
#include <filesystem>
#include <optional>

#include "catalog/disc.h"

namespace controls {

// Where copies of the discs are kept.
std::filesystem::path imageCacheFolder();

// The copy of `path`, made now if there is none; nothing when the user cancelled. Throws
// CatalogueError when the copy fails.
std::optional<std::filesystem::path> copyOfImageFolder(const catalog::Disc& disc, const catalog::DiscPath& path);

}  // namespace controls
