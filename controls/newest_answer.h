#pragma once
// The window's one way to have work done off its thread: ask() runs a function on a pool and its
// result comes back by value, on the thread that made the NewestAnswer (the window's), to the
// function given at construction. Only the newest ask is answered: an ask overtaken by a newer
// one (or by cancel()) is told to stop through its stop token, and its answer, should it still
// come, is dropped; an ask overtaken before the pool took it up is not worked on at all. The work
// gets only what it captured by value; it may stop early where its token asks it to.
//
// Going away, a NewestAnswer asks its work to stop, drops an ask the pool has not taken up yet, and
// waits for what already runs, so the work may use what outlives it (the window's catalogue, for
// one).
//
// The picture loader and the melody's audio thread have their own threads, each for the reason
// given in its header.
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <utility>

namespace controls {

// What does not depend on the answer's type: the asks' count, the stop sources, the work under way.
class NewestAnswerBase {
 public:
  NewestAnswerBase(const NewestAnswerBase&) = delete;
  NewestAnswerBase& operator=(const NewestAnswerBase&) = delete;

  // True from an ask until its answer was delivered (or its work threw), or until cancel().
  bool awaiting() const { return awaiting_; }
  // The newest ask's answer will not be delivered; the work is asked to stop.
  void cancel();
  // The work under way is asked to stop early (through its token); its answer still comes.
  void stopWork() { newest_.request_stop(); }

 protected:
  explicit NewestAnswerBase(QThreadPool* pool);
  ~NewestAnswerBase();
  // Starts `work` with a fresh stop token; the ask's number.
  quint64 start(std::function<void(std::stop_token, quint64 asked)> work);
  // On the window thread, when an answer came: whether it is the newest ask's, which then ends.
  bool takeAnswer(quint64 asked);
  QObject receiver_;  // answers are queued to it; gone with it, they are dropped

 private:
  struct Running {
    std::mutex lock;
    std::condition_variable done;
    int count = 0;
  };
  QThreadPool* pool_;
  std::shared_ptr<Running> running_ = std::make_shared<Running>();
  std::stop_source newest_;
  quint64 asked_ = 0;
  std::atomic<quint64> newestAsk_{0};  // asked_ as the pool's threads read it
  bool awaiting_ = false;
};

template <typename Answer>
class NewestAnswer : public NewestAnswerBase {
 public:
  // `deliver` is called on the constructing thread with the newest ask's answer. `pool` is the
  // application's shared pool where none is given.
  explicit NewestAnswer(std::function<void(Answer)> deliver, QThreadPool* pool = nullptr)
      : NewestAnswerBase(pool), deliver_(std::move(deliver)) {}

  // Never waits. `work(std::stop_token)` runs on the pool and returns the answer; a failure is
  // said in the answer (where it throws, no answer comes, and the ask is over all the same).
  template <typename Work>
  void ask(Work work) {
    start([this, work = std::move(work)](std::stop_token stop, quint64 asked) mutable {
      Answer answer = work(stop);
      // The receiver stays until the work is over (the destructor waits for it); an answer queued
      // to it and not yet delivered goes with it.
      QMetaObject::invokeMethod(
          &receiver_,
          [this, asked, answer = std::move(answer)]() mutable {
            if (takeAnswer(asked)) deliver_(std::move(answer));
          },
          Qt::QueuedConnection);
    });
  }

 private:
  std::function<void(Answer)> deliver_;
};

}  // namespace controls
