#pragma once
// Checks a Standard MIDI File before the synthesiser sees it: the structure is walked event by
// event (every length inside its chunk, running status only after a channel event), and files no
// telephone melody comes near are refused: no track, more tracks than the player takes, a length
// of more than half an hour (a huge tempo, a delta that never comes), more notes struck at one
// instant than a synthesiser has keys on all its channels. No Qt, no FluidSynth: it reads bytes.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace melody {

// Why a melody cannot be played; the message says it in a sentence.
class MelodyError : public std::runtime_error {
 public:
  enum class Kind { NoMelody, Damaged, TooLarge, NoSoundFont, NoDevice, NoModule };
  MelodyError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// What the person is told, in the badge.
const char* refusalText(MelodyError::Kind kind);

inline constexpr uint64_t kMaxMelodyBytes = uint64_t{4} << 20;
inline constexpr int kMaxTracks = 128;         // what FluidSynth's player takes
inline constexpr double kMaxSeconds = 30 * 60;
inline constexpr int kMaxNotesAtOnce = 16 * 128;

struct MidiSummary {
  int tracks = 0;
  uint64_t notes = 0;
  double seconds = 0;        // from the start to the last track's end, by the tempo map
};

// The file's summary; throws MelodyError (Damaged) saying what is wrong.
MidiSummary checkMidi(std::string_view bytes);

}  // namespace melody
