#pragma once
// "Copy the folder to…": the item's folder, from a folder disc or an image alike, copied into a
// folder the user picks, under its own name. The one write besides the image cache, made only
// when asked; a cancelled or failed copy leaves nothing behind, and nothing there is replaced.
#include <QString>

#include <filesystem>
#include <optional>
#include <string_view>

#include "disc/disc.h"

namespace controls {

// Asks where to, then copies with the progress window of the cache's copies. The copy's place;
// nothing when the user cancelled. Throws CatalogueError saying, in the window's words, why it
// failed and where it was to go (the disc full, the folder read-only or not the person's, a
// folder of that name already there).
std::optional<std::filesystem::path> copyFolderTo(const catalog::Disc& disc, std::string_view windowsPath);

}  // namespace controls
