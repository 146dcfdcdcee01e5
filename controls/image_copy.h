#pragma once
// What the desktop opens of a disc image: its own copy of the folder, made once in the user's
// cache, $XDG_CACHE_HOME/disc-catalog/<the image's identity>/<the folder's path on the disc>, and
// reused afterwards. A copy that takes longer than half a second shows its progress and can be
// cancelled; nothing half copied is ever opened. One copy runs per folder: asked again while it
// runs, the running one goes on and the new ask gives nothing; the window's input is held until
// the progress shows, and the progress window is modal.
#include <filesystem>
#include <optional>

#include "disc/disc.h"

namespace controls {

// Where copies of the discs are kept.
std::filesystem::path imageCacheFolder();

// The copy of the folder `path`, made now if there is none; nothing when the user cancelled, when
// the path is no folder, or when its copy is already under way. Throws CatalogueError when the
// copy fails; what could not be copied is said in the error box, and the rest is opened.
std::optional<std::filesystem::path> copyOfImageFolder(const catalog::Disc& disc, const catalog::DiscPath& path);

}  // namespace controls
