/*
 * Walks a Standard MIDI File's header and chunks, reads each MTrk chunk event by event into one
 * shared Events record (note-on ticks, tempo changes, the latest end tick), then derives the
 * summary: track count, note count and length in seconds by the tempo map. Any structural fault or
 * passed limit throws a Damaged MelodyError through damaged(), so checkMidi either returns a
 * complete summary or throws. refusalText maps each error kind to the Russian text shown in the
 * badge.
 */
#include "melody/midi_check.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace melody {
namespace {

[[noreturn]] void damaged(const std::string& why) {
  throw MelodyError(MelodyError::Kind::Damaged, "the melody file is damaged: " + why);
}

// Big-endian reads; the caller must make sure four (or two) bytes remain.
uint32_t be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// The bytes of one track.
struct Track {
  const uint8_t* at;
  const uint8_t* end;
  uint8_t byte() {
    if (at == end) damaged("an event runs past the end of its track");
    return *at++;
  }
  uint32_t number() {  // a variable-length quantity
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = byte();
      // Seven bits per byte, most significant first; a set top bit means another byte follows.
      // E.g. 0x81 0x00 gives 128. The loop stops at four bytes, so a value has at most 28 bits.
      value = value << 7 | (b & 0x7f);
      if (!(b & 0x80)) return value;
    }
    damaged("a number longer than four bytes");
  }
  void skip(uint32_t count) {
    // Compared as sizes, before the pointer moves, so a count past the track's end throws instead
    // of stepping out of it.
    if (count > static_cast<size_t>(end - at)) damaged("an event runs past the end of its track");
    at += count;
  }
};

struct TempoChange {
  uint64_t tick;
  uint32_t microsecondsPerQuarter;
};

// What the tracks hold that the length and the checks need.
struct Events {
  std::vector<TempoChange> tempos;
  std::vector<uint64_t> noteTicks;
  uint64_t lastTick = 0;
};

void readTrack(Track track, Events& events) {
  uint64_t tick = 0;
  uint8_t running = 0;
  while (track.at < track.end) {
    tick += track.number();
    if (track.at == track.end) damaged("an event runs past the end of its track");
    uint8_t status = *track.at;
    // A data byte where a status should be is running status: the last channel status repeats, and
    // the byte is not consumed, so it is read below as the first value.
    if (status < 0x80) {
      if (!running) damaged("a data byte where an event should start");
      status = running;
    } else {
      ++track.at;
    }
    if (status < 0xf0) {
      running = status;
      const int kind = status >> 4;
      const uint8_t first = track.byte();
      // Program change (0xc) and channel pressure (0xd) carry one value byte; the other channel
      // events carry two.
      const uint8_t second = (kind == 0xc || kind == 0xd) ? 0 : track.byte();
      if ((first | second) & 0x80) damaged("a channel event's value is out of range");
      // A note-on of velocity zero ends a note, so it is not counted as struck.
      if (kind == 0x9 && second > 0) events.noteTicks.push_back(tick);
    } else if (status == 0xf0 || status == 0xf7) {
      // System exclusive and meta events cancel running status, so a data byte after them is
      // refused.
      running = 0;
      track.skip(track.number());
    } else if (status == 0xff) {
      running = 0;
      const uint8_t type = track.byte();
      const uint32_t length = track.number();
      if (type == 0x51) {
        if (length != 3) damaged("a tempo change of " + std::to_string(length) + " bytes");
        // Three big-endian bytes: microseconds per quarter note.
        const uint32_t tempo = uint32_t{track.byte()} << 16 | uint32_t{track.byte()} << 8 | track.byte();
        if (tempo == 0) damaged("a tempo of zero");
        events.tempos.push_back({tick, tempo});
      } else {
        track.skip(length);
        if (type == 0x2f) break;  // the end of the track; anything after it is not played
      }
    } else {
      damaged("an event of a kind no file holds");
    }
  }
  // The events are shared by all tracks, so lastTick ends as the latest end of any track.
  events.lastTick = std::max(events.lastTick, tick);
}

// Seconds from the start to `tick`, by the tempo map (sorted by tick).
double secondsAt(uint64_t tick, uint16_t division, const std::vector<TempoChange>& tempos) {
  // The high byte is the negated frame rate as a signed byte, the low byte ticks per frame. E.g.
  // 0xE728: -25 gives 25 frames a second, 40 ticks a frame, 1000 ticks a second.
  if (division & 0x8000) {  // frames per second and ticks per frame: no tempo applies
    const int framesPerSecond = -static_cast<int8_t>(division >> 8);
    const int ticksPerFrame = division & 0xff;
    return static_cast<double>(tick) / (framesPerSecond * ticksPerFrame);
  }
  double seconds = 0;
  uint64_t at = 0;
  uint32_t tempo = 500000;  // a quarter note is half a second until the file says otherwise
  for (const TempoChange& change : tempos) {
    if (change.tick > tick) break;
    // Each span uses the tempo in force over it. E.g. division 480, tempo 500000, 960 ticks: 960 *
    // 500000 / 480 / 1e6 = 1 second.
    seconds += static_cast<double>(change.tick - at) * tempo / division / 1e6;
    at = change.tick;
    tempo = change.microsecondsPerQuarter;
  }
  return seconds + static_cast<double>(tick - at) * tempo / division / 1e6;
}

}  // namespace

MidiSummary checkMidi(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  // Fourteen bytes hold the tag, the header length, format, track count and division.
  if (size < 14 || std::memcmp(data, "MThd", 4) != 0) damaged("it does not begin as a MIDI file does");
  const uint32_t headerLength = be32(data + 4);
  if (headerLength < 6 || headerLength > size - 8) damaged("its header is " + std::to_string(headerLength) + " bytes long");
  const uint16_t format = be16(data + 8);
  const uint16_t division = be16(data + 12);
  if (format > 2) damaged("it is of format " + std::to_string(format) + ", which no MIDI file is");
  // Refuses divisions that would make secondsAt divide by zero or give negative time: zero, or a
  // frame form with no ticks per frame or a non-negative frame byte.
  if (division == 0 || ((division & 0x8000) && ((division & 0xff) == 0 || -static_cast<int8_t>(division >> 8) <= 0))) {
    damaged("its time division is zero");
  }

  MidiSummary summary;
  Events events;
  // Chunks run while a whole eight-byte chunk header remains; fewer trailing bytes are ignored,
  // and chunks of other tags are skipped by their length.
  for (size_t at = 8 + size_t{headerLength}; size - at >= 8;) {
    const uint32_t length = be32(data + at + 4);
    if (length > size - at - 8) damaged("a chunk runs past the end of the file");
    if (std::memcmp(data + at, "MTrk", 4) == 0) {
      // Counted before the track is read, so the 129th track throws at once.
      if (++summary.tracks > kMaxTracks) damaged("it holds more than " + std::to_string(kMaxTracks) + " tracks");
      readTrack({data + at + 8, data + at + 8 + length}, events);
    }
    at += 8 + size_t{length};
  }
  if (summary.tracks == 0) damaged("it holds no track");
  if (events.noteTicks.empty()) damaged("it holds no note");

  // Stable, so tempo changes at one tick keep their reading order and secondsAt applies the later
  // one.
  std::stable_sort(events.tempos.begin(), events.tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  summary.seconds = secondsAt(events.lastTick, division, events.tempos);
  if (summary.seconds > kMaxSeconds) {
    damaged("it would play for " + std::to_string(static_cast<long long>(summary.seconds / 60)) + " minutes");
  }
  std::sort(events.noteTicks.begin(), events.noteTicks.end());
  size_t most = 0;
  // Sorted, equal ticks sit together; each run is the notes struck at one instant. E.g. ticks 0,
  // 0, 0, 96 give 3.
  for (size_t i = 0; i < events.noteTicks.size();) {
    size_t j = i;
    while (j < events.noteTicks.size() && events.noteTicks[j] == events.noteTicks[i]) ++j;
    most = std::max(most, j - i);
    i = j;
  }
  if (most > static_cast<size_t>(kMaxNotesAtOnce)) damaged("it strikes " + std::to_string(most) + " notes at one instant");
  summary.notes = events.noteTicks.size();
  return summary;
}

const char* refusalText(MelodyError::Kind kind) {
  switch (kind) {
    case MelodyError::Kind::NoMelody: return "В папке нет мелодии";
    case MelodyError::Kind::Damaged: return "Мелодия повреждена";
    case MelodyError::Kind::TooLarge: return "Мелодия слишком велика";
    case MelodyError::Kind::NoSoundFont: return "Нет набора звуков General MIDI";
    case MelodyError::Kind::NoDevice: return "Нет звукового устройства";
    case MelodyError::Kind::NoModule: return "Мелодии не играют: нет модуля звука";
  }
  // Returned only for a value outside the enum's kinds.
  return "";
}

}  // namespace melody
