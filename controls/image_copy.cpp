#include "controls/image_copy.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>
#include <set>
#include <thread>

#include "controls/error_box.h"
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
  std::exception_ptr failure;
  std::vector<std::string> skipped;
  bool copied = false;
  std::atomic<bool> finished{false};
  std::jthread worker([&](std::stop_token stop) {
    try {
      copied = catalog::copyOut(disc, path, root, relative, progress, stop, &skipped);
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
    QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);  // wakes the loop below
  });

  QProgressDialog dialog(QString::fromUtf8("Копирование папки с образа диска…"), QString::fromUtf8("Отмена"), 0, 1000);
  dialog.setObjectName(QStringLiteral("ImageCopyProgress"));
  dialog.setWindowTitle(QString::fromUtf8("Образ диска"));
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(500);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, &dialog, [&] {
    const uint64_t total = progress.bytesTotal;
    dialog.setValue(total ? static_cast<int>(progress.bytesDone * 1000 / total) : 0);
  });
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] { worker.request_stop(); });
  ticks.start(50);
  dialog.setValue(0);  // starts the dialog's clock: it shows itself once half a second has passed
  // Until the progress shows, the window's keys and clicks wait: a second Enter acts on the
  // finished copy, not on this one. Once it shows, it is modal.
  while (!finished) {
    QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
    if (!dialog.isVisible()) flags |= QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(flags);
  }
  ticks.stop();
  worker.join();
  if (failure) std::rethrow_exception(failure);
  if (!copied) return std::nullopt;
  if (!skipped.empty()) {
    QString lines;
    constexpr size_t kShown = 20;
    for (size_t k = 0; k < std::min(skipped.size(), kShown); ++k) lines += QLatin1Char('\n') + QString::fromStdString(skipped[k]);
    if (skipped.size() > kShown) lines += QStringLiteral("\n…");
    reportError(QString::fromUtf8("Скопировано не всё:") + lines);
  }
  return root / relative;
}

}  // namespace controls
