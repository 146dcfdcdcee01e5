#include "controls/copy_jobs.h"

#include "controls/error_box.h"

namespace controls {

CopyJobs::CopyJobs() {
  pool_.setMaxThreadCount(8);  // they wait for the disc, not for the processor
}

CopyJobs::~CopyJobs() { jobs_.clear(); }

void CopyJobs::start(const std::string& key, const QString& title, const QString& what, CopyJob::Work work,
                     std::function<void(const CopyOutcome&)> ended) {
  if (running(key)) return;
  auto job = std::make_unique<CopyJob>(title, what, std::move(work), &pool_);
  QObject::connect(job.get(), &CopyJob::finished, job.get(), [this, key, ended = std::move(ended)](const CopyOutcome& outcome) {
    if (auto done = jobs_.extract(key)) done.mapped().release()->deleteLater();  // it is still inside its own signal
    guarded([&] { ended(outcome); });
  });
  jobs_.emplace(key, std::move(job));
}

}  // namespace controls
