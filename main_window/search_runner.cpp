/*
 * A worker thread builds the index, then waits for texts: search() and cancel() replace the
 * waiting text under lock_ and stop the search under way, and the worker runs each text with its
 * own stop token and queues its finds back tagged with that text's generation.
 */
#include "main_window/search_runner.h"

#include <QMetaObject>

namespace main_window {

SearchRunner::SearchRunner(const catalog::Catalogue& catalogue, QObject* parent)
    : QObject(parent), catalogue_(catalogue), worker_([this](std::stop_token stop) { run(stop); }) {}

SearchRunner::~SearchRunner() {
  {
    const std::lock_guard guard(lock_);
    // Stopped first: a find under way watches only its own token, not the worker's, and would
    // otherwise run to its end before join returns.
    currentSearch_.request_stop();
  }
  worker_.request_stop();
  worker_.join();
}

void SearchRunner::search(const QString& text) {
  const std::lock_guard guard(lock_);
  asked_ = Asked{++generation_, text.toStdString()};
  currentSearch_.request_stop();
  wake_.notify_one();
}

void SearchRunner::cancel() {
  const std::lock_guard guard(lock_);
  // Finds already queued then carry a number below latest().
  ++generation_;
  asked_.reset();
  currentSearch_.request_stop();
}

std::shared_ptr<const catalog::CatalogueSearch> SearchRunner::index() const {
  const std::lock_guard guard(lock_);
  return index_;
}

void SearchRunner::run(std::stop_token stop) {
  // The last search that ran to its end: a text that narrows it looks among its finds alone.
  std::optional<catalog::SearchWords> lastWords;
  std::shared_ptr<const catalog::SearchFinds> lastFinds;
  {
    // Made while the person starts typing.
    auto index = std::make_shared<const catalog::CatalogueSearch>(catalogue_);
    const std::lock_guard guard(lock_);
    index_ = std::move(index);
  }
  while (!stop.stop_requested()) {
    Asked asked;
    std::stop_token searchStop;
    {
      std::unique_lock guard(lock_);
      // The wait returns false only when the worker is asked to stop before a text is waiting.
      if (!wake_.wait(guard, stop, [this] { return asked_.has_value(); })) return;
      asked = std::move(*asked_);
      asked_.reset();
      // A stop_source cannot be unstopped, so each search gets a new one.
      currentSearch_ = std::stop_source();
      searchStop = currentSearch_.get_token();
    }
    const catalog::SearchWords words(asked.text);
    const bool narrows = lastWords && words.narrows(*lastWords);
    // index_ is written only by this thread, before the loop.
    std::optional<catalog::SearchFinds> finds = index_->find(words, narrows ? lastFinds.get() : nullptr, searchStop);
    if (!finds) continue;  // a newer text is waiting
    auto shared = std::make_shared<const catalog::SearchFinds>(std::move(*finds));
    lastWords = words;
    lastFinds = shared;
    QMetaObject::invokeMethod(
        this, [this, generation = asked.generation, shared] { emit found(generation, shared); }, Qt::QueuedConnection);
  }
}

}  // namespace main_window
