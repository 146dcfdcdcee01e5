#include "melody/synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

namespace melody {
namespace {

// FluidSynth speaks on stderr of what it meets; its faults reach the person as our errors instead.
void quietenFluidSynth() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
  });
}

// FluidSynth's own gain (0.2) leaves an ordinary song near -18 dBFS, quieter than anything else
// on the desktop; this one brings it near -6 dBFS. A dense song would go past full scale: the
// limiter below takes it down to its ceiling.
constexpr double kGain = 0.8;
constexpr float kCeiling = 0.891f;  // -1 dBFS
constexpr size_t kLimiterStep = 64;  // frames under one gain: 1.5 ms
// The limiter's gain comes back by this much of the way to 1 each step: about a third of a second.
constexpr float kRelease = float(kLimiterStep) / (0.3f * kSampleRate);

constexpr uint64_t kTailFrames = uint64_t{kSampleRate} * 4;  // the longest a last note may ring
constexpr uint64_t kQuietEnough = kSampleRate / 10;          // this long silent after the end: over

}  // namespace

Synth::Synth(const std::string& soundFont) : soundFont_(soundFont) {
  quietenFluidSynth();
  std::error_code error;
  if (!std::filesystem::is_regular_file(soundFont, error)) {
    throw MelodyError(MelodyError::Kind::NoSoundFont,
                      "no General MIDI SoundFont at " + soundFont + " (Debian's timgm6mb-soundfont installs one)");
  }
  settings_ = new_fluid_settings();
  fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
  fluid_settings_setstr(settings_, "player.timing-source", "sample");  // the player's clock is our rendering
  fluid_settings_setint(settings_, "synth.lock-memory", 0);
  fluid_settings_setint(settings_, "synth.threadsafe-api", 0);  // one thread uses it at a time
  fluid_settings_setint(settings_, "synth.chorus.active", 0);
  fluid_settings_setnum(settings_, "synth.gain", kGain);
  // A telephone of the melodies' time sounded 16 to 64 notes at once; more would only cost time.
  fluid_settings_setint(settings_, "synth.polyphony", 64);
  synth_ = new_fluid_synth(settings_);
  if (!synth_ || fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
    if (synth_) delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
    throw MelodyError(MelodyError::Kind::NoSoundFont, soundFont + " is no SoundFont the synthesiser can load");
  }
}

Synth::~Synth() {
  dropPlayer();
  delete_fluid_synth(synth_);
  delete_fluid_settings(settings_);
}

void Synth::dropPlayer() {
  if (!player_) return;
  fluid_player_stop(player_);
  delete_fluid_player(player_);
  player_ = nullptr;
}

void Synth::makeReady() {
  stop();
  if (!used_) return;
  fluid_synth_t* fresh = new_fluid_synth(settings_);
  if (!fresh) return;  // the used one goes on
  if (fluid_synth_sfload(fresh, soundFont_.c_str(), 1) == FLUID_FAILED) {
    delete_fluid_synth(fresh);
    return;
  }
  delete_fluid_synth(std::exchange(synth_, fresh));
  used_ = false;
}

void Synth::start(const Melody& melody) {
  makeReady();  // stops what plays
  used_ = true;
  player_ = new_fluid_player(synth_);
  // The player keeps a copy of the bytes.
  if (!player_ || fluid_player_add_mem(player_, melody.bytes.data(), melody.bytes.size()) != FLUID_OK || fluid_player_play(player_) != FLUID_OK) {
    dropPlayer();
    throw MelodyError(MelodyError::Kind::Damaged, "the melody file is damaged: the synthesiser cannot read it");
  }
  framesLeft_ = static_cast<uint64_t>(std::ceil(melody.summary.seconds * kSampleRate)) + kTailFrames;
}

void Synth::stop() {
  dropPlayer();
  fluid_synth_system_reset(synth_);  // every voice off, the effects' echoes cleared
  framesLeft_ = 0;
  quietFrames_ = 0;
  ending_ = false;
  limiterGain_ = 1.0f;
}

// No sample past the ceiling: a step whose peak would pass it is taken down at once, for the
// whole step (a loud onset masks the change), and the gain comes back smoothly after.
void Synth::limit(float* left, float* right, size_t frames) {
  for (size_t from = 0; from < frames; from += kLimiterStep) {
    const size_t to = std::min(frames, from + kLimiterStep);
    float peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    const float released = limiterGain_ + (1.0f - limiterGain_) * kRelease;
    const float wanted = peak * released > kCeiling ? kCeiling / peak : released;
    const float first = wanted < limiterGain_ ? wanted : limiterGain_;
    const float step = (wanted - first) / static_cast<float>(to - from);
    for (size_t i = from; i < to; ++i) {
      const float gain = first + step * static_cast<float>(i - from + 1);
      left[i] *= gain;
      right[i] *= gain;
    }
    limiterGain_ = wanted;
  }
}

size_t Synth::render(int16_t* into, size_t frames) {
  frames = static_cast<size_t>(std::min<uint64_t>(frames, framesLeft_));
  if (frames == 0) return 0;
  // Rendered as floats and rounded here: FluidSynth's own 16-bit output dithers, from where the
  // previous melody stopped, and two renders would differ.
  thread_local std::vector<float> left, right;
  left.resize(frames);
  right.resize(frames);
  fluid_synth_write_float(synth_, static_cast<int>(frames), left.data(), 0, 1, right.data(), 0, 1);
  limit(left.data(), right.data(), frames);
  bool silent = true;
  for (size_t i = 0; i < frames; ++i) {
    const auto sample = [](float v) { return static_cast<int16_t>(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
    into[2 * i] = sample(left[i]);
    into[2 * i + 1] = sample(right[i]);
    silent = silent && std::abs(into[2 * i]) <= kQuiet && std::abs(into[2 * i + 1]) <= kQuiet;
  }
  framesLeft_ -= frames;
  if (!ending_ && fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING) {
    ending_ = true;
    framesLeft_ = std::min(framesLeft_, kTailFrames);
  }
  if (ending_) {
    quietFrames_ = silent ? quietFrames_ + frames : 0;
    if (quietFrames_ >= kQuietEnough) framesLeft_ = 0;
  }
  return frames;
}

}  // namespace melody
