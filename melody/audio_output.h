#pragma once
// Where the rendered frames go: an output pulls 16-bit stereo frames at 44.1 kHz from a
// QIODevice, on the melody thread, until the device gives none or it is stopped. The desktop's
// output plays them through Qt Multimedia; a pulled output hands them to a function, for tests,
// benchmarks and machines where no sound may be heard.
#include <QIODevice>
#include <QTimer>

#include <functional>
#include <memory>
#include <span>

class QAudioSink;

namespace melody {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts pulling from `source`; throws MelodyError (NoDevice) when the output cannot play.
  // `lost` is called, on the melody thread, when the device goes away while it plays.
  virtual void start(QIODevice* source, std::function<void()> lost) = 0;
  virtual void stop() = 0;
};

// Made on the melody thread, at the first play.
using OutputMaker = std::function<std::unique_ptr<AudioOutput>()>;

// True where a sound server can be reached without one being started for us: PULSE_SERVER names
// one, or its socket is where the session keeps it. Otherwise libpulse would start a daemon.
bool soundServerAnnounced();

// The desktop's default audio output; throws MelodyError (NoDevice) where there is none.
std::unique_ptr<AudioOutput> desktopAudioOutput();

// Pulls `frames` frames every `period`, in real time, and hands each block to `take`.
class PulledOutput : public AudioOutput {
 public:
  using Take = std::function<void(std::span<const int16_t> samples)>;
  PulledOutput(Take take, int periodMs = 10);
  void start(QIODevice* source, std::function<void()> lost) override;
  void stop() override;

 private:
  void pull();

  Take take_;
  int periodMs_;
  QTimer timer_;
  QIODevice* source_ = nullptr;
};

}  // namespace melody
