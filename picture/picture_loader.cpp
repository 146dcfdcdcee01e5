/*
 * Each worker waits on work_ and takes the waiting wanted request before any read ahead. It lists
 * the request in underWay_ and loads it outside the lock. It then files the result in results_ if
 * the request is still asked for, wakes takeWithin through done_, and queues ready for the wanted
 * picture. want, readAhead and wantNothing only rewrite the queues and drop results nobody asks
 * for.
 */
#include "picture/picture_loader.h"

#include <algorithm>
#include <exception>

namespace picture {
namespace {

// The budget size of a result: the kept JPEG bytes plus the pixels of both images.
size_t bytesOf(const LoadedPicture& picture) {
  return (picture.jpeg ? picture.jpeg->byteCount() : 0) + static_cast<size_t>(picture.image.sizeInBytes()) +
         static_cast<size_t>(picture.scaled.sizeInBytes());
}

template <typename List>
void eraseAll(List& list, const PictureLoader::Request& request) {
  list.erase(std::remove(list.begin(), list.end(), request), list.end());
}

}  // namespace

PictureLoader::PictureLoader(std::shared_ptr<const disc::Disc> disc, int threads, QObject* parent)
    : QObject(parent), disc_(std::move(disc)), threads_(std::max(threads, 1)) {
  // With a single thread, threads_ − 1 is zero, so nothing read ahead ever starts; only the wanted
  // picture loads.
  for (int i = 0; i < threads_; ++i) workers_.emplace_back([this](std::stop_token stop) { work(stop); });
}

PictureLoader::~PictureLoader() {
  {
    const Held lock(mutex_);
    // Emptied first, so a worker woken by the stop below finds nothing to start and its wait
    // returns false.
    wanted_.reset();
    wantedWaiting_.reset();
    ahead_.clear();
    aheadWaiting_.clear();
  }
  for (std::jthread& worker : workers_) worker.request_stop();
  work_.notify_all();
  workers_.clear();  // joins
}

void PictureLoader::want(const Request& request) {
  {
    const Held lock(mutex_);
    wanted_ = request;
    wantedWaiting_.reset();  // the one wanted before is passed: dropped before it starts
    // Taken out of the read-ahead queue so the same picture is not loaded twice. known skips it
    // when it is already under way or done.
    eraseAll(aheadWaiting_, request);
    if (!known(lock, request)) wantedWaiting_ = request;
    letGoOfUnasked(lock);
  }
  work_.notify_all();
}

void PictureLoader::wantNothing() {
  const Held lock(mutex_);
  wanted_.reset();
  wantedWaiting_.reset();
  letGoOfUnasked(lock);
}

void PictureLoader::readAhead(std::vector<Request> requests) {
  {
    const Held lock(mutex_);
    ahead_ = std::move(requests);
    aheadWaiting_.clear();
    for (const Request& request : ahead_) {
      if (!known(lock, request) && request != wanted_) aheadWaiting_.push_back(request);
    }
    letGoOfUnasked(lock);
  }
  work_.notify_all();
}

std::optional<PictureLoader::Result> PictureLoader::take(const Request& request) {
  const Held lock(mutex_);
  Done* done = findDone(lock, request);
  if (!done) return std::nullopt;
  // One read ahead stays while it is asked for: the user may come back to it.
  if (std::find(ahead_.begin(), ahead_.end(), request) != ahead_.end()) return done->result;
  Result result = std::move(done->result);
  results_.erase(results_.begin() + (done - results_.data()));
  return result;
}

std::optional<PictureLoader::Result> PictureLoader::takeWithin(const Request& request, std::chrono::microseconds wait) {
  {
    Held lock(mutex_);
    // Wakes when the result is ready or another picture becomes wanted. A request that is not the
    // wanted one returns at once, and take then looks again under its own lock.
    done_.wait_for(lock, wait, [&] { return findDone(lock, request) != nullptr || wanted_ != request; });
  }
  return take(request);
}

bool PictureLoader::stillAsked(const Held&, const Request& request) const {
  return wanted_ == request || std::find(ahead_.begin(), ahead_.end(), request) != ahead_.end();
}

bool PictureLoader::known(const Held&, const Request& request) const {
  return std::find(underWay_.begin(), underWay_.end(), request) != underWay_.end() ||
         std::any_of(results_.begin(), results_.end(), [&](const Done& d) { return d.request == request; });
}

PictureLoader::Done* PictureLoader::findDone(const Held&, const Request& request) {
  const auto found = std::find_if(results_.begin(), results_.end(), [&](const Done& d) { return d.request == request; });
  return found == results_.end() ? nullptr : &*found;
}

void PictureLoader::letGoOfUnasked(const Held& lock) {
  std::erase_if(results_, [&](const Done& d) { return !stillAsked(lock, d.request); });
}

void PictureLoader::work(std::stop_token stop) {
  for (;;) {
    Request request;
    bool wanted = false;
    {
      Held lock(mutex_);
      // The wanted picture first; one read ahead only while another thread stays free for it.
      const auto hasWork = [&] {
        // With 4 threads, at most 3 reads ahead run at once.
        return wantedWaiting_.has_value() || (!aheadWaiting_.empty() && aheadUnderWay_ < threads_ - 1);
      };
      if (!work_.wait(lock, stop, hasWork)) return;
      if (wantedWaiting_) {
        request = std::move(*wantedWaiting_);
        wantedWaiting_.reset();
        wanted = true;
      } else {
        request = std::move(aheadWaiting_.front());
        aheadWaiting_.pop_front();
        // Counted so hasWork keeps a thread free; the wanted flag tells the second locked block
        // whether to undo the count.
        ++aheadUnderWay_;
      }
      underWay_.push_back(request);
    }
    std::optional<Result> result = load(request);
    bool announce = false;
    {
      const Held lock(mutex_);
      eraseAll(underWay_, request);
      if (!wanted) --aheadUnderWay_;
      // A result is dropped when its request was let go meanwhile, and so is load's nullopt.
      if (result && stillAsked(lock, request)) {
        const size_t bytes = result->state == Result::State::Loaded ? bytesOf(result->picture) : 0;
        size_t held = 0;
        for (const Done& d : results_) held += d.bytes;
        // Past the budget a picture read ahead is let go: it is read again when it is chosen.
        if (wanted_ == request || held + bytes <= kAheadBudgetBytes) results_.push_back({request, std::move(*result), bytes});
        announce = wanted_ == request;
      }
    }
    // Notified every time, so takeWithin checks again even when nothing was stored.
    done_.notify_all();
    if (announce) QMetaObject::invokeMethod(this, &PictureLoader::ready, Qt::QueuedConnection);
  }
}

std::optional<PictureLoader::Result> PictureLoader::load(const Request& request) {
  const auto start = std::chrono::steady_clock::now();
  const auto asked = [&] {
    const Held lock(mutex_);
    return stillAsked(lock, request);
  };
  Result result;
  try {
    const disc::DiscPath path = disc_->resolve(request.path);
    // Set before the file is looked for: a path that is not a file ends as Missing with this text.
    result.error = QStringLiteral("File not found: %1").arg(QString::fromStdString(path.found));
    if (path.isFile()) {
      if (!asked()) return std::nullopt;
      const QString name = QString::fromStdString(path.found);
      PictureBytes bytes = JpegPicture::readBytes(*disc_, path, name);
      if (!asked()) return std::nullopt;
      result.picture = loadPicture(std::move(bytes), name, request.box, request.modes, request.autoSize);
      result.state = Result::State::Loaded;
      result.error.clear();
    }
  } catch (const std::exception& e) {
    // Any exception from resolving, reading or decoding becomes Failed with its message.
    result.state = Result::State::Failed;
    result.error = QString::fromUtf8(e.what());
  }
  result.took = std::chrono::steady_clock::now() - start;
  return result;
}

}  // namespace picture
