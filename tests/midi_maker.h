#pragma once
// Standard MIDI Files made at test time, byte by byte.
#include <cstdint>
#include <algorithm>
#include <initializer_list>
#include <utility>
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

// A channel's events at absolute ticks: its program first, then each note on and off.
struct Note {
  uint32_t at, length;
  int key, velocity;
};
inline std::string channelTrack(int channel, int program, const std::vector<Note>& notes) {
  std::vector<std::pair<uint32_t, std::string>> events;
  for (const Note& n : notes) {
    events.push_back({n.at, bytes({0x90 | channel, n.key, n.velocity})});
    events.push_back({n.at + n.length, bytes({0x80 | channel, n.key, 0})});
  }
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out = number(0) + bytes({0xc0 | channel, program});
  uint32_t now = 0;
  for (const auto& [at, event] : events) {
    out += number(at - now) + event;
    now = at;
  }
  return out + endOfTrack();
}

// An ordinary General MIDI song of eight bars at 120 beats a minute, as the melody files of the
// time were arranged: a piano tune in eighths, string chords, a bass and a drum kit, at the
// velocities a sequencer's player leaves (70 to 100).
inline std::string ordinarySong() {
  const int roots[] = {60, 57, 53, 55};  // C, Am, F, G
  std::vector<Note> tune, chords, bass, drums;
  for (uint32_t bar = 0; bar < 8; ++bar) {
    const int root = roots[bar % 4];
    const uint32_t at = bar * 1920;
    for (int third : {0, 3, 7}) chords.push_back({at, 1900, root + third + (third == 3 && root != 57 ? 1 : 0), 70});
    for (uint32_t beat = 0; beat < 4; ++beat) bass.push_back({at + beat * 480, 440, root - 24 + int(beat % 2) * 7, 90});
    for (uint32_t eighth = 0; eighth < 8; ++eighth) {
      tune.push_back({at + eighth * 240, 220, root + 12 + int((eighth * 5 + bar) % 8), 95});
      drums.push_back({at + eighth * 240, 100, 42, 80});  // closed hi-hat
    }
    for (uint32_t beat : {0u, 2u}) drums.push_back({at + beat * 480, 200, 36, 100});  // bass drum
    for (uint32_t beat : {1u, 3u}) drums.push_back({at + beat * 480, 200, 38, 95});   // snare
  }
  return file({channelTrack(0, 0, tune), channelTrack(1, 48, chords), channelTrack(2, 33, bass), channelTrack(9, 0, drums)});
}

// As dense as a melody may be: all sixteen channels striking eight-note chords at full velocity
// on every beat, loud brass and organ programs, for four bars.
inline std::string denseSong() {
  std::vector<std::string> tracks;
  for (int channel = 0; channel < 16; ++channel) {
    std::vector<Note> notes;
    for (uint32_t beat = 0; beat < 16; ++beat) {
      for (int k = 0; k < 8; ++k) notes.push_back({beat * 480, 470, 36 + channel * 4 + k * 3, 127});
    }
    tracks.push_back(channelTrack(channel, channel == 9 ? 0 : 16 + (channel * 7) % 48, notes));
  }
  return file(tracks);
}

}  // namespace midi_maker
