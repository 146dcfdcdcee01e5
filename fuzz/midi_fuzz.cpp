// Fuzzes the MIDI check with any bytes as a melody file; what it lets through is started on the
// synthesiser and its first 50 ms rendered, so that FluidSynth's own reading of the file meets
// only what the check accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "melody/midi_check.h"
#include "melody/synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static melody::Synth synth;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  melody::Melody melody{"fuzz.mid", std::string(bytes), {}};
  try {
    melody.summary = melody::checkMidi(bytes);
  } catch (const melody::MelodyError&) {
    return 0;
  }
  if (melody.summary.tracks < 1 || melody.summary.notes < 1 || !(melody.summary.seconds <= melody::kMaxSeconds)) __builtin_trap();
  synth.start(melody);
  int16_t frames[2 * 441];
  for (int block = 0; block < 5; ++block) synth.render(frames, 441);
  synth.stop();
  return 0;
}
