/*
 * Runs one copy through copy_ and reports it by a progress dialog and by signals. The constructor
 * sets up the dialog and a 50 ms timer, then hands the work to copy_, whose answer calls end with
 * the outcome. Meanwhile tick turns the shared byte counts into thousandths, and cancel asks the
 * work to stop.
 */
#include "controls/copy_job.h"

#include <QLabel>
#include <QProgressDialog>

#include <algorithm>

#include "controls/error_box.h"

namespace controls {

CopyJob::CopyJob(const QString& title, const QString& what, Work work, QThreadPool* pool, QObject* parent)
    : QObject(parent), copy_([this](CopyOutcome outcome) { end(std::move(outcome)); }, pool) {
  dialog_ = std::make_unique<QProgressDialog>(what, QString::fromUtf8("Отмена"), 0, 1000);
  dialog_->setObjectName(QStringLiteral("CopyProgress"));
  auto* label = new QLabel(what);
  label->setTextFormat(Qt::PlainText);  // it names the disc's folder: no markup
  dialog_->setLabel(label);
  dialog_->setWindowTitle(title);
  dialog_->setMinimumDuration(500);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  connect(dialog_.get(), &QProgressDialog::canceled, this, &CopyJob::cancel);
  connect(&ticks_, &QTimer::timeout, this, &CopyJob::tick);
  ticks_.start(50);
  dialog_->setValue(0);  // starts the dialog's clock: it shows itself once half a second has passed
  // The work gets its own shared pointer to the progress, and any exception it throws is caught
  // and carried back as the outcome's failure.
  copy_.ask([progress = progress_, work = std::move(work)](std::stop_token stop) {
    CopyOutcome outcome;
    try {
      outcome.copied = work(stop, *progress, outcome.skipped);
    } catch (...) {
      outcome.failure = std::current_exception();
    }
    return outcome;
  });
}

CopyJob::~CopyJob() = default;  // the copy is asked to stop and waited for as copy_ goes

void CopyJob::cancel() { copy_.stopWork(); }

void CopyJob::tick() {
  const uint64_t total = progress_->bytesTotal;
  // Example: 250 of 1000 bytes done gives 250; while the total is still 0 the value stays 0.
  const int value = total ? static_cast<int>(progress_->bytesDone * 1000 / total) : 0;
  dialog_->setValue(value);
  emit progressed(value);
}

void CopyJob::end(CopyOutcome outcome) {
  running_ = false;
  ticks_.stop();
  // The dialog goes before finished is emitted, so a handler that deletes the job leaves no
  // progress window behind.
  dialog_.reset();
  emit finished(outcome);
}

void CopyJob::saySkipped(const std::vector<std::string>& skipped) {
  if (skipped.empty()) return;
  QString lines;
  constexpr size_t kShown = 20;
  for (size_t k = 0; k < std::min(skipped.size(), kShown); ++k) lines += QLatin1Char('\n') + QString::fromStdString(skipped[k]);
  if (skipped.size() > kShown) lines += QStringLiteral("\n…");
  // Only the first twenty entries are listed, and "…" marks that more were skipped.
  reportError(QString::fromUtf8("Скопировано не всё:") + lines);
}

}  // namespace controls
