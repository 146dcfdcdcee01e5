#pragma once
// The melodies played by FluidSynth into an audio output, on a thread of their own: the file is
// read through the disc layer and checked there, the SoundFont loaded there at the first play,
// and the output pulls the synthesiser there. The window's thread only posts and hears back.
//
// It keeps a thread of its own rather than the window's helper (controls/newest_answer.h): Qt
// Multimedia's audio output is driven by the event loop of the thread it lives on, and pulls the
// synthesiser for as long as a melody plays; a pool's task has no event loop and ends.
#include <QObject>
#include <QThread>

#include <string>

#include "melody/audio_output.h"
#include "melody/melody_player.h"
#include "melody/synth.h"

namespace melody {

class MelodyWorker;

class SynthPlayer : public MelodyPlayer {
 public:
  struct Options {
    std::string soundFont = kDefaultSoundFont;
    OutputMaker makeOutput = desktopAudioOutput;
  };
  SynthPlayer(Listener listener, Options options);
  ~SynthPlayer() override;

  void play(std::shared_ptr<const disc::Disc> disc, std::string folder,
            std::optional<disc::DiscEntry> file = std::nullopt) override;
  void stop() override;
  bool active() const override { return active_; }

 private:
  friend class MelodyWorker;
  void heard(quint64 generation, const std::string& name);
  void over(quint64 generation);
  void refused(quint64 generation, const std::string& message, const std::string& detail);

  Listener listener_;
  QObject context_;  // on the window's thread: what the melody thread's news are posted to
  QThread thread_;
  MelodyWorker* worker_;
  quint64 generation_ = 0;
  bool active_ = false;
};

}  // namespace melody
