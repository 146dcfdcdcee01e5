/*
 * Builds a complete type-0 MIDI file in memory. A string hash seeds a linear congruential
 * generator, whose draws choose the instrument and 24 notes. The track is then framed by a header
 * and a length-prefixed track chunk.
 */
#include "midi.h"

#include <functional>

namespace sample {
namespace {

void put32(std::vector<unsigned char>& out, unsigned value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

}  // namespace

std::vector<unsigned char> makeMelody(const std::string& seed) {
  unsigned state = static_cast<unsigned>(std::hash<std::string>{}(seed)) | 1u;
  auto next = [&state] { state = state * 1103515245u + 12345u; return (state >> 16) & 0x7FFF; };

  const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12};
  std::vector<unsigned char> track = {0x00, 0xC0, static_cast<unsigned char>(next() % 8)};  // a piano
  for (int note = 0; note < 24; ++note) {
    const auto pitch = static_cast<unsigned char>(60 + scale[next() % 8]);
    // At the header's 96 ticks per quarter, 0x60 is a quarter note and 0x30 an eighth. About one
    // draw in three gives the longer note.
    const unsigned char length = (next() % 3 == 0) ? 0x60 : 0x30;
    track.insert(track.end(), {0x00, 0x90, pitch, 0x60, length, 0x80, pitch, 0x00});
  }
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});

  std::vector<unsigned char> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60};
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  put32(file, static_cast<unsigned>(track.size()));
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

}  // namespace sample
