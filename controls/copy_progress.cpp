/*
 * Runs a copy on a std::jthread while the calling thread spins its own event loop until the worker
 * reports it is done, so the caller gets a plain blocking result. A 50 ms timer reads the shared
 * CopyProgress to move the dialog, and the dialog's cancel requests a stop on the worker's token.
 * The worker's exception, result and skipped list are read only after the loop ends and the thread
 * is joined.
 */
#include "controls/copy_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "controls/error_box.h"

namespace controls {

bool copyWithProgress(const QString& title, const QString& what, catalog::CopyProgress& progress,
                      const std::function<bool(std::stop_token, std::vector<std::string>& skipped)>& copy) {
  std::exception_ptr failure;
  std::vector<std::string> skipped;
  bool copied = false;
  std::atomic<bool> finished{false};
  // The worker captures these locals by reference; they outlive it because the loop below does not
  // end before finished is set, and join follows.
  std::jthread worker([&](std::stop_token stop) {
    try {
      copied = copy(stop, skipped);
    } catch (...) {
      failure = std::current_exception();
    }
    // Set only after copied, failure and skipped are written, so the loop that sees true also sees
    // them.
    finished = true;
    // The empty queued call posts an event, so processEvents waiting for more events returns and
    // rechecks finished.
    QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);  // wakes the loop below
  });

  QProgressDialog dialog(what, QString::fromUtf8("Отмена"), 0, 1000);
  dialog.setObjectName(QStringLiteral("ImageCopyProgress"));
  dialog.setWindowTitle(title);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(500);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, &dialog, [&] {
    const uint64_t total = progress.bytesTotal;
    // The dialog counts in thousandths: 300 of 1200 bytes gives 250; with no total known yet it
    // shows 0.
    dialog.setValue(total ? static_cast<int>(progress.bytesDone * 1000 / total) : 0);
  });
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] { worker.request_stop(); });
  ticks.start(50);
  dialog.setValue(0);  // starts the dialog's clock: it shows itself once half a second has passed
  while (!finished) {
    QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
    // While the dialog is hidden, keys and clicks stay queued until it shows or the copy ends.
    if (!dialog.isVisible()) flags |= QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(flags);
  }
  ticks.stop();
  worker.join();
  // Rethrown on the caller's thread, only after join.
  if (failure) std::rethrow_exception(failure);
  if (!copied) return false;
  if (!skipped.empty()) {
    QString lines;
    constexpr size_t kShown = 20;
    for (size_t k = 0; k < std::min(skipped.size(), kShown); ++k) lines += QLatin1Char('\n') + QString::fromStdString(skipped[k]);
    if (skipped.size() > kShown) lines += QStringLiteral("\n…");
    reportError(QString::fromUtf8("Скопировано не всё:") + lines);
  }
  return true;
}

}  // namespace controls
