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
  const fs::path relative = fs::path(disc->identity()) / path.found;
  if (disc::copyIsWhole(root, relative)) {
    whole(root / relative);
    return Ask::Whole;
  }
  if (jobs_.contains(relative)) return Ask::Running;
  auto job = std::make_unique<CopyJob>(
      QString::fromUtf8("Образ диска"), QString::fromUtf8("Копирование папки с образа диска…"),
      [disc, path, root, relative](std::stop_token stop, disc::CopyProgress& progress, std::vector<std::string>& skipped) {
        return disc::copyOut(*disc, path, root, relative, progress, stop, &skipped);
      });
  QObject::connect(job.get(), &CopyJob::finished, job.get(), [this, relative](const CopyOutcome& outcome) {
    guarded([&] { finished(relative, outcome); });
  });
  jobs_.emplace(relative, Running{std::move(job), root / relative, std::move(whole)});
  return Ask::Started;
}

void ImageCopies::finished(const fs::path& relative, const CopyOutcome& outcome) {
  const auto found = jobs_.find(relative);
  if (found == jobs_.end()) return;
  Running done = std::move(found->second);
  jobs_.erase(found);
  done.job.release()->deleteLater();  // it is still inside its own signal
  if (outcome.failure) std::rethrow_exception(outcome.failure);
  if (!outcome.copied) return;
  CopyJob::saySkipped(outcome.skipped);
  done.whole(done.place);
}

}  // namespace controls
