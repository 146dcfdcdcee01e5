#include "melody/audio_output.h"

#include <sys/stat.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <cstdlib>
#include <string>
#include <vector>

#include "melody/midi_check.h"
#include "melody/synth.h"

namespace melody {
namespace {

[[noreturn]] void noDevice(const std::string& why) { throw MelodyError(MelodyError::Kind::NoDevice, why); }

bool isSocket(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

QAudioFormat frameFormat() {
  QAudioFormat format;
  format.setSampleRate(kSampleRate);
  format.setChannelCount(kChannels);
  format.setSampleFormat(QAudioFormat::Int16);
  return format;
}

// A sink of its own for each melody: a QAudioSink (Qt 6.4, PulseAudio) stopped and started again
// some times over stops pulling from its device while it says it is active, and the melody falls
// silent with no word; a new one never has.
class DesktopOutput : public AudioOutput {
 public:
  DesktopOutput() {
    device_ = QMediaDevices::defaultAudioOutput();
    if (device_.isNull()) noDevice("no audio output device");
    if (!device_.isFormatSupported(frameFormat())) noDevice("the audio output takes no 16-bit stereo at 44.1 kHz");
  }
  void start(QIODevice* source, std::function<void()> lost) override {
    stop();
    sink_ = std::make_unique<QAudioSink>(device_, frameFormat());
    sink_->setBufferSize(kSampleRate * kFrameBytes / 10);  // 100 ms: room for a busy moment
    sink_->start(source);
    if (sink_->error() != QAudio::NoError) noDevice("the audio output cannot be opened");
    QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(), [this, lost = std::move(lost)](QAudio::State state) {
      if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError) lost();
    });
  }
  void stop() override {
    if (!sink_) return;
    QObject::disconnect(sink_.get(), &QAudioSink::stateChanged, nullptr, nullptr);
    sink_->stop();
    sink_.reset();
  }

 private:
  QAudioDevice device_;
  std::unique_ptr<QAudioSink> sink_;
};

}  // namespace

bool soundServerAnnounced() {
  const char* server = std::getenv("PULSE_SERVER");
  if (server && *server) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && isSocket(std::string(runtime) + "/pulse/native")) return true;
  return isSocket("/run/pulse/native");  // a server of the whole system
}

std::unique_ptr<AudioOutput> desktopAudioOutput() {
  if (!soundServerAnnounced()) noDevice("no sound server is running");
  return std::make_unique<DesktopOutput>();
}

PulledOutput::PulledOutput(Take take, int periodMs) : take_(std::move(take)), periodMs_(periodMs) {
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { pull(); });
}

void PulledOutput::start(QIODevice* source, std::function<void()>) {
  source_ = source;
  timer_.start(periodMs_);
  pull();  // as an output does: the first block at once
}

void PulledOutput::stop() {
  timer_.stop();
  source_ = nullptr;
}

void PulledOutput::pull() {
  if (!source_) return;
  std::vector<int16_t> block(static_cast<size_t>(kSampleRate) * kChannels * periodMs_ / 1000);
  const qint64 got = source_->read(reinterpret_cast<char*>(block.data()), static_cast<qint64>(block.size() * sizeof(int16_t)));
  if (got > 0) take_(std::span<const int16_t>(block.data(), static_cast<size_t>(got) / sizeof(int16_t)));
}

}  // namespace melody
