#include "controls/newest_answer.h"

namespace controls {

NewestAnswerBase::NewestAnswerBase(QThreadPool* pool) : pool_(pool ? pool : QThreadPool::globalInstance()) {}

NewestAnswerBase::~NewestAnswerBase() {
  // An ask still queued on the pool is overtaken, as by a newer ask: it is not worked on at all.
  newestAsk_ = ++asked_;
  newest_.request_stop();
  std::unique_lock guard(running_->lock);
  running_->done.wait(guard, [this] { return running_->count == 0; });
}

void NewestAnswerBase::cancel() {
  newestAsk_ = ++asked_;
  awaiting_ = false;
  newest_.request_stop();
}

quint64 NewestAnswerBase::start(std::function<void(std::stop_token, quint64)> work) {
  newest_.request_stop();
  newest_ = std::stop_source();
  const quint64 asked = ++asked_;
  newestAsk_ = asked;
  awaiting_ = true;
  {
    const std::lock_guard guard(running_->lock);
    ++running_->count;
  }
  pool_->start([this, running = running_, work = std::move(work), stop = newest_.get_token(), asked] {
    // An ask overtaken (or cancelled) before its turn on the pool came is not worked on at all:
    // its answer would be dropped.
    if (asked == newestAsk_) {
      try {
        work(stop, asked);
      } catch (...) {
        // No answer: the ask is over all the same (the receiver stays until the work is done).
        QMetaObject::invokeMethod(&receiver_, [this, asked] { takeAnswer(asked); }, Qt::QueuedConnection);
      }
    }
    const std::lock_guard guard(running->lock);
    if (--running->count == 0) running->done.notify_all();
  });
  return asked;
}

bool NewestAnswerBase::takeAnswer(quint64 asked) {
  if (asked != asked_ || !awaiting_) return false;
  awaiting_ = false;
  return true;
}

}  // namespace controls
