#include "controls/image_copy.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>

#include <exception>
#include <thread>

#include "catalog/disc_copy.h"

namespace controls {

std::filesystem::path imageCacheFolder() {
  return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toStdString()) /
         "disc-catalog";
}

std::optional<std::filesystem::path> copyOfImageFolder(const catalog::Disc& disc, const catalog::DiscPath& path) {
  const std::filesystem::path copy = imageCacheFolder() / disc.identity() / (path.found.empty() ? "disc" : path.found);
  std::error_code ignored;
  if (std::filesystem::exists(copy, ignored)) return copy;

  catalog::CopyProgress progress;
  std::exception_ptr failure;
  bool copied = false;
  QEventLoop loop;
  std::jthread worker([&](std::stop_token stop) {
    try {
      copied = catalog::copyOut(disc, path, copy, progress, stop);
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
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
  loop.exec();
  ticks.stop();
  worker.join();
  if (failure) std::rethrow_exception(failure);
  if (!copied) return std::nullopt;
  return copy;
}

}  // namespace controls
