#pragma once
// The synthesiser: FluidSynth with a General MIDI SoundFont, rendering a melody into 16-bit
// stereo frames at 44.1 kHz on whatever thread calls it, with no audio driver of its own; an
// ordinary song peaks near -6 dBFS and a limiter keeps a dense one from clipping. The
// player's clock is the samples rendered, so two renders of one file are the same samples. The
// SoundFont is read from its file once, when the synthesiser is made; FluidSynth keeps its samples
// for the process, and each melody gets a synthesiser of its own on them (where the last one
// stopped, in its milliseconds and its echoes, would change the next one's samples).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "melody/melody_file.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace melody {

// Where Debian puts the General MIDI SoundFont its synthesisers share.
inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf3/default-GM.sf3";
inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;
// One frame: a 16-bit sample for each channel.
inline constexpr int kFrameBytes = kChannels * static_cast<int>(sizeof(int16_t));
// A sample no larger than this is silence (-72 dB): where an ended melody's echoes fade to.
inline constexpr int kQuiet = 8;

class Synth {
 public:
  // Loads the SoundFont; throws MelodyError (NoSoundFont) where there is none or it is no SoundFont.
  explicit Synth(const std::string& soundFont = kDefaultSoundFont);
  ~Synth();
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;

  // Starts `melody` from its beginning, in place of whatever was playing.
  void start(const Melody& melody);
  // Renders up to `frames` frames (interleaved left, right) into `into`: fewer, down to 0, once
  // the melody has ended and its last notes have died away.
  size_t render(int16_t* into, size_t frames);
  // Silence at once; render gives nothing until the next start.
  void stop();
  // Stops what plays and makes the next melody's synthesiser now, while nothing plays (some
  // 15 ms), where the last one was used; start does it otherwise.
  void makeReady();

 private:
  void dropPlayer();
  void limit(float* left, float* right, size_t frames);

  _fluid_hashtable_t* settings_ = nullptr;
  _fluid_synth_t* synth_ = nullptr;
  _fluid_player_t* player_ = nullptr;
  std::string soundFont_;
  bool used_ = false;          // a melody was started on synth_
  uint64_t framesLeft_ = 0;    // a bound on the rest however the file's events run
  uint64_t quietFrames_ = 0;   // silent frames in a row since the player ended
  bool ending_ = false;        // the player has ended: the notes' tails are rendered out
  float limiterGain_ = 1.0f;   // what the limiter multiplies by now
};

}  // namespace melody
