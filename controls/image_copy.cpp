#include "controls/image_copy.h"

#include <QStandardPaths>

#include <set>

#include "controls/copy_progress.h"
#include "disc/disc_copy.h"

namespace controls {
namespace {

namespace fs = std::filesystem;

// The copies under way, by their place below the cache folder.
std::set<fs::path>& running() {
  static std::set<fs::path> places;
  return places;
}

}  // namespace

fs::path imageCacheFolder() {
  return fs::path(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toStdString()) / "disc-catalog";
}

std::optional<fs::path> copyOfImageFolder(const catalog::Disc& disc, const catalog::DiscPath& path) {
  if (!path.exists() || !path.folder) return std::nullopt;  // the desktop is handed folders only
  const fs::path root = imageCacheFolder();
  const fs::path relative = fs::path(disc.identity()) / path.found;
  if (catalog::copyIsWhole(root, relative)) return root / relative;
  if (!running().insert(relative).second) return std::nullopt;
  struct Done {
    const fs::path& place;
    ~Done() { running().erase(place); }
  } done{relative};

  catalog::CopyProgress progress;
  const bool copied = copyWithProgress(
      QString::fromUtf8("Образ диска"), QString::fromUtf8("Копирование папки с образа диска…"), progress,
      [&](std::stop_token stop, std::vector<std::string>& skipped) {
        return catalog::copyOut(disc, path, root, relative, progress, stop, &skipped);
      });
  if (!copied) return std::nullopt;
  return root / relative;
}

}  // namespace controls
