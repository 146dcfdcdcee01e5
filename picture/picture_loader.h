#pragma once
// Reads and decodes pictures of the disc on threads of its own, so that the window thread never
// waits for the disc. One picture is wanted at a time and the newest ask wins: a wanted picture
// that has not started loading is dropped when another is wanted, and a load under way for a
// picture nobody wants any more stops at its next step (after finding the file, after reading
// it). Pictures asked for ahead are read meanwhile, nearest first, on all but one of the threads
// (that one stays free for the wanted picture), and kept, within a fixed budget, while they are
// still asked for.
//
// It keeps threads of its own rather than the window's helper (controls/newest_answer.h): besides
// the newest wanted picture it reads ahead within a budget of memory, and one of its threads is
// kept free for the wanted picture whatever the reading ahead is doing; a pool that answers one ask
// at a time knows nothing of either.
#include <QObject>
#include <QSize>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "disc/disc.h"
#include "picture/loaded_picture.h"
#include "picture/picture_fit.h"

namespace picture {

class PictureLoader : public QObject {
  Q_OBJECT
 public:
  // A picture of the disc as a picture box of `box` with `modes` draws it.
  struct Request {
    std::string path;  // the disc's path
    QSize box;
    PictureModes modes;
    bool autoSize = false;
    bool operator==(const Request&) const = default;
  };
  struct Result {
    enum class State { Missing, Loaded, Failed };
    State state = State::Missing;
    LoadedPicture picture;       // Loaded
    QString error;               // Failed, and Missing: what an error box would say
    std::chrono::nanoseconds took{};  // from the start of the load to its end, on its thread
  };
  // What the pictures read ahead may hold at once, their files' bytes and their pixels together.
  static constexpr size_t kAheadBudgetBytes = size_t{8} << 20;

  PictureLoader(std::shared_ptr<const disc::Disc> disc, int threads, QObject* parent = nullptr);
  // Drops what waits and waits for the loads under way (each a read of one file at the most).
  ~PictureLoader() override;
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;

  void want(const Request& request);
  void wantNothing();
  // Replaces what is asked for ahead; results no longer asked for are let go.
  void readAhead(std::vector<Request> requests);

  // The result of `request` if it is ready (the wanted picture's, or one read ahead).
  std::optional<Result> take(const Request& request);
  // The same, waiting up to `wait` for the wanted picture.
  std::optional<Result> takeWithin(const Request& request, std::chrono::microseconds wait);

 signals:
  // The wanted picture's result is ready to take. Sent to the loader's own thread.
  void ready();

 private:
  struct Done {
    Request request;
    Result result;
    size_t bytes = 0;
  };
  // What the lock guards is read and changed only by the members that take `Held`: proof that
  // the caller holds mutex_.
  using Held = std::unique_lock<std::mutex>;
  void work(std::stop_token stop);
  bool stillAsked(const Held&, const Request& request) const;
  bool known(const Held&, const Request& request) const;  // ready or under way
  Done* findDone(const Held&, const Request& request);
  void letGoOfUnasked(const Held&);
  // nullopt when the request was let go on the way.
  std::optional<Result> load(const Request& request);

  const std::shared_ptr<const disc::Disc> disc_;
  const int threads_;
  mutable std::mutex mutex_;
  std::condition_variable_any work_;
  std::condition_variable done_;
  std::optional<Request> wanted_;
  std::optional<Request> wantedWaiting_;  // wanted and not started
  std::vector<Request> ahead_;             // asked for ahead, nearest first
  std::deque<Request> aheadWaiting_;
  std::vector<Request> underWay_;
  int aheadUnderWay_ = 0;
  std::vector<Done> results_;
  std::vector<std::jthread> workers_;  // last: stopped and joined first
};

}  // namespace picture
