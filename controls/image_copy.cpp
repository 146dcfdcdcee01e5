/*
 * Hands the desktop a cached copy of a folder on a disc image. The copy is made once by a CopyJob
 * and reused afterwards whenever copyIsWhole finds it complete.
 */
#include "controls/image_copy.h"

#include <QStandardPaths>

#include "controls/error_box.h"
#include "disc/disc_copy.h"

namespace controls {

namespace fs = std::filesystem;

fs::path imageCacheFolder() {
  return fs::path(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toStdString()) / "disc-catalog";
}

ImageCopies::~ImageCopies() = default;

ImageCopies::Ask ImageCopies::copyOf(std::shared_ptr<const disc::Disc> disc, const disc::DiscPath& path,
                                     std::function<void(const fs::path&)> whole) {
  if (!path.exists() || !path.folder) return Ask::NoFolder;  // the desktop is handed folders only
  const fs::path root = imageCacheFolder();
  // An identity "abc" and a found path "DCIM/100" give "abc/DCIM/100" below the cache root.
  const fs::path relative = fs::path(disc->identity()) / path.found;
  if (disc::copyIsWhole(root, relative)) {
    whole(root / relative);
    return Ask::Whole;
  }
  // The job's key is this same relative path, so two asks for one folder share one job.
  if (jobs_.running(relative.string())) return Ask::Running;
  jobs_.start(
      relative.string(), QString::fromUtf8("Образ диска"), QString::fromUtf8("Копирование папки с образа диска…"),
      [disc, path, root, relative](std::stop_token stop, disc::CopyProgress& progress, std::vector<std::string>& skipped) {
        return disc::copyOut(*disc, path, root, relative, progress, stop, &skipped);
      },
      [place = root / relative, whole = std::move(whole)](const CopyOutcome& outcome) {
        // A failure rethrown here ends up in the error box, as CopyJobs::start says.
        if (outcome.failure) std::rethrow_exception(outcome.failure);
        if (!outcome.copied) return;
        CopyJob::saySkipped(outcome.skipped);
        whole(place);
      });
  return Ask::Started;
}

}  // namespace controls
