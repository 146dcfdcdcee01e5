#pragma once
// Standard MIDI Files made at test time, byte by byte.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace midi_maker {

inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

inline std::string be32(uint32_t v) { return bytes({int(v >> 24), int(v >> 16 & 0xff), int(v >> 8 & 0xff), int(v & 0xff)}); }

// A variable-length quantity.
inline std::string number(uint32_t v) {
  std::string out(1, static_cast<char>(v & 0x7f));
  while (v >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (v & 0x7f)));
  return out;
}

// The end of a track, `ticks` after the event before it.
inline std::string endOfTrack(uint32_t ticks = 0) { return number(ticks) + bytes({0xff, 0x2f, 0x00}); }

inline std::string track(const std::string& events) { return "MTrk" + be32(static_cast<uint32_t>(events.size())) + events; }

inline std::string file(const std::vector<std::string>& tracks, int format = 1, int division = 480) {
  std::string out = "MThd" + be32(6) + bytes({0, format, int(tracks.size() >> 8), int(tracks.size() & 0xff), division >> 8, division & 0xff});
  for (const std::string& t : tracks) out += track(t);
  return out;
}

// One note of `key` on channel 0 with `program`, `ticks` long at 120 beats a minute (480 a beat).
inline std::string oneNote(int key, uint32_t ticks, int program = 73) {
  return file({bytes({0x00, 0xc0, program, 0x00, 0x90, key, 100}) + number(ticks) + bytes({0x80, key, 0}) + endOfTrack()}, 0);
}

}  // namespace midi_maker
