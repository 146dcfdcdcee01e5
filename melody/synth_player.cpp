#include "melody/synth_player.h"

#include <QMetaObject>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>

#include "melody/melody_file.h"
#include "melody/melody_stream.h"

namespace melody {
namespace {

std::atomic<int> playersRunning{0};  // players whose melody thread runs

// Qt Multimedia's connection to the sound server is a static of its own, torn down by the C++
// run-time after main. When the session ends under the program (the X server and the sound server
// going together, at logout) Qt ends it with exit(1) from inside its event loop: the melody thread
// still runs, the connection was half released when its server went, and that teardown aborts in
// libpulse or crashes. An end while a player runs goes no further than here; the program has
// nothing to write or save.
void endBeforeTheSoundServersTeardown() {
  if (playersRunning.load() == 0) return;  // main returned: everything was let go in order
  std::fflush(nullptr);
  std::_Exit(1);
}

// Called once the first output has started: the sound server's statics exist by then, and what
// is registered after them runs before their teardown.
void guardTheEnd() {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(endBeforeTheSoundServersTeardown); });
}

}  // namespace

// Lives on the melody thread.
class MelodyWorker : public QObject {
 public:
  MelodyWorker(SynthPlayer& player, SynthPlayer::Options options) : player_(player), options_(std::move(options)) {}
  ~MelodyWorker() override { silence(); }

  std::atomic<quint64> wanted{0};  // the generation asked for last: older asks are skipped

  void play(quint64 generation, const std::shared_ptr<const disc::Disc>& disc, const std::string& folder,
            const std::optional<disc::DiscEntry>& file) {
    silence();
    if (generation != wanted) return;
    try {
      Melody melody = file ? readMelody(*disc, *file) : readMelody(*disc, disc->resolve(folder));
      if (generation != wanted) return;
      if (!synth_) synth_ = std::make_unique<Synth>(options_.soundFont);
      if (!output_) output_ = options_.makeOutput();
      synth_->start(melody);
      stream_ = std::make_unique<MelodyStream>(
          *synth_, [this, generation, name = melody.name] { tell([=, &p = player_] { p.heard(generation, name); }); },
          [this, generation] { overAt(generation); });
      output_->start(stream_.get(), [this, generation] {
        // From inside the output's own signal: it is let go once that has returned.
        QMetaObject::invokeMethod(this, [this, generation] {
          if (generation != wanted) return;
          silence();
          output_.reset();
          refuse(generation, MelodyError::Kind::NoDevice, "the audio output went away while the melody played");
        }, Qt::QueuedConnection);
      });
      guardTheEnd();
    } catch (const MelodyError& error) {
      silence();
      if (error.kind() == MelodyError::Kind::NoDevice) output_.reset();
      refuse(generation, error.kind(), error.what());
    } catch (const std::exception& error) {  // the disc's errors, and memory a damaged file asked for
      silence();
      refuse(generation, MelodyError::Kind::Damaged, error.what());
    }
  }

  void stop(quint64 generation) {
    silence();
    getReady(generation);
  }

 private:
  template <typename F>
  void tell(F&& f) {
    QMetaObject::invokeMethod(&player_.context_, std::forward<F>(f), Qt::QueuedConnection);
  }

  void overAt(quint64 generation) {
    // Called from inside the output's pull: it is stopped once that has returned.
    QMetaObject::invokeMethod(this, [this, generation] {
      if (generation != wanted) return;
      silence();
      getReady(generation);
    }, Qt::QueuedConnection);
    tell([=, &p = player_] { p.over(generation); });
  }

  void refuse(quint64 generation, MelodyError::Kind kind, const std::string& detail) {
    const std::string message = refusalText(kind);
    tell([=, &p = player_] { p.refused(generation, message, detail); });
  }

  // The next melody's synthesiser is made while nothing plays: not once anything was asked after
  // the stop of `generation` (a play asked meanwhile may already be playing on the synthesiser).
  void getReady(quint64 generation) {
    QMetaObject::invokeMethod(this, [this, generation] {
      if (synth_ && !stream_ && generation == wanted) synth_->makeReady();
    }, Qt::QueuedConnection);
  }

  void silence() {
    if (output_) output_->stop();
    stream_.reset();
    if (synth_) synth_->stop();
  }

  SynthPlayer& player_;
  SynthPlayer::Options options_;
  std::unique_ptr<Synth> synth_;        // made at the first play: the SoundFont is loaded then
  std::unique_ptr<AudioOutput> output_;
  std::unique_ptr<MelodyStream> stream_;
};

SynthPlayer::SynthPlayer(Listener listener, Options options)
    : listener_(std::move(listener)), worker_(new MelodyWorker(*this, std::move(options))) {
  thread_.setObjectName(QStringLiteral("melody"));
  worker_->moveToThread(&thread_);
  QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
  ++playersRunning;
  thread_.start();
}

SynthPlayer::~SynthPlayer() {
  worker_->wanted = ++generation_;
  thread_.quit();
  thread_.wait();
  --playersRunning;
}

void SynthPlayer::play(std::shared_ptr<const disc::Disc> disc, std::string folder, std::optional<disc::DiscEntry> file) {
  const quint64 generation = ++generation_;
  worker_->wanted = generation;
  active_ = true;
  QMetaObject::invokeMethod(worker_, [w = worker_, generation, disc = std::move(disc), folder = std::move(folder), file = std::move(file)] {
    w->play(generation, disc, folder, file);
  }, Qt::QueuedConnection);
}

void SynthPlayer::stop() {
  const quint64 generation = ++generation_;
  worker_->wanted = generation;
  QMetaObject::invokeMethod(worker_, [w = worker_, generation] { w->stop(generation); }, Qt::QueuedConnection);
  if (std::exchange(active_, false)) listener_.stopped();
}

void SynthPlayer::heard(quint64 generation, const std::string& name) {
  if (generation == generation_ && active_) listener_.started(name);
}

void SynthPlayer::over(quint64 generation) {
  if (generation == generation_ && std::exchange(active_, false)) listener_.stopped();
}

void SynthPlayer::refused(quint64 generation, const std::string& message, const std::string& detail) {
  if (generation == generation_ && std::exchange(active_, false)) listener_.failed(message, detail);
}

}  // namespace melody
