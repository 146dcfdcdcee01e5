#pragma once
// A copy out of a disc as a job of its own: the copy runs off the window thread through the
// window's one way there (newest_answer.h, on the pool of the copies' owner, copy_jobs.h), and its
// progress and its end come as signals on the window thread, which never waits for it and runs
// no loop of its own meanwhile. A copy that takes longer than half a second
// shows its progress in a window that can cancel it; the main window stays live beside it. What
// may not run twice at once (a second copy of the same folder) is refused by their owner.
#include <QObject>
#include <QString>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "controls/newest_answer.h"
#include "disc/disc_copy.h"

class QProgressDialog;
class QThreadPool;

namespace controls {

// How a copy ended.
struct CopyOutcome {
  bool copied = false;         // false: cancelled (or failed, then `failure` says why)
  std::exception_ptr failure;  // what the copy threw
  std::vector<std::string> skipped;  // entries it could not copy (the rest is there)
};

class CopyJob : public QObject {
  Q_OBJECT
 public:
  using Work = std::function<bool(std::stop_token, disc::CopyProgress& progress, std::vector<std::string>& skipped)>;
  // Starts `work` at once on `pool`; its progress window is titled `title` and says `what`.
  CopyJob(const QString& title, const QString& what, Work work, QThreadPool* pool, QObject* parent = nullptr);
  // A job that goes while its copy runs asks it to stop and waits for it.
  ~CopyJob() override;
  CopyJob(const CopyJob&) = delete;
  CopyJob& operator=(const CopyJob&) = delete;

  void cancel();
  bool running() const { return running_; }

  // The entries a copy could not copy, said in the error box (the first twenty of them).
  static void saySkipped(const std::vector<std::string>& skipped);

 signals:
  // Every 50 ms while it runs, in thousandths of the bytes to copy.
  void progressed(int thousandths);
  // Once, on the window thread; the job may be deleted from here (deleteLater).
  void finished(const controls::CopyOutcome& outcome);

 private:
  void tick();
  void end(CopyOutcome outcome);

  std::shared_ptr<disc::CopyProgress> progress_ = std::make_shared<disc::CopyProgress>();  // shared with the work
  bool running_ = true;
  QTimer ticks_;
  std::unique_ptr<QProgressDialog> dialog_;
  NewestAnswer<CopyOutcome> copy_;  // last: it goes first
};

}  // namespace controls
