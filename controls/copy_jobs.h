#pragma once
// The copy jobs under way (copy_job.h), one per key (where a copy goes, or the folder it copies),
// and the pool they run on: a copy may take minutes, and the window's searches and looks go on
// meanwhile. A job goes once its end has been said; going, the owner asks the jobs under way to
// stop and waits for them, before its pool goes.
#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "controls/copy_job.h"

namespace controls {

class CopyJobs {
 public:
  CopyJobs();
  ~CopyJobs();
  CopyJobs(const CopyJobs&) = delete;
  CopyJobs& operator=(const CopyJobs&) = delete;

  bool running(const std::string& key) const { return jobs_.contains(key); }
  bool any() const { return !jobs_.empty(); }
  // Starts `work` as the job of `key`, where none runs; `ended` hears its outcome on the window
  // thread (what it throws goes to the error box).
  void start(const std::string& key, const QString& title, const QString& what, CopyJob::Work work,
             std::function<void(const CopyOutcome&)> ended);

 private:
  QThreadPool pool_;
  std::map<std::string, std::unique_ptr<CopyJob>> jobs_;  // after the pool: they go first
};

}  // namespace controls
