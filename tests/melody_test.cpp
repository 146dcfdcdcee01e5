// The melodies without a window: the check of a MIDI file, the choice of an item's melody file,
// and the synthesiser rendering into a buffer with no audio device.
#include <gtest/gtest.h>

#include <tuple>

#include <chrono>
#include <cmath>
#include <numbers>

#include "disc/memory_disc.h"
#include "melody/melody_file.h"
#include "melody/synth.h"
#include "midi_maker.h"

namespace {

using namespace midi_maker;
using melody::MelodyError;

// Wraps raw file bytes as a Melody under a fixed name, together with the summary checkMidi
// computes from them, so a file the check refuses throws here and never reaches a synth.
melody::Melody melodyOf(const std::string& file) { return {"test.mid", file, melody::checkMidi(file)}; }

// Starts the synth on the file, then pulls 512-frame blocks until render reports zero frames and
// joins them. Frames are interleaved stereo, so the result holds two samples per frame: a render
// of 1000 frames returns 2000 values.
std::vector<int16_t> renderAll(melody::Synth& synth, const std::string& file) {
  synth.start(melodyOf(file));
  std::vector<int16_t> out;
  int16_t block[2 * 512];
  while (const size_t n = synth.render(block, 512)) out.insert(out.end(), block, block + 2 * n);
  return out;
}

// The strength of `hz` in the frames [from, to) of both channels mixed (Goertzel).
double strength(const std::vector<int16_t>& samples, size_t from, size_t to, double hz) {
  // Goertzel coefficient 2·cos(2π·hz/rate). The loop mixes left and right into one mono value per
  // frame before running the recurrence over the frames from `from` up to but not including `to`.
  const double w = 2 * std::cos(2 * std::numbers::pi * hz / melody::kSampleRate);
  double s1 = 0, s2 = 0;
  for (size_t i = from; i < to; ++i) {
    const double s = (samples[2 * i] + samples[2 * i + 1]) / 2.0 + w * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  // Squared magnitude of the bin at `hz`, unnormalised: it only means something compared with
  // other frequencies measured over the same frames.
  return s1 * s1 + s2 * s2 - w * s1 * s2;
}

int loudest(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int most = 0;
  // Both channels of frames [from, to) are scanned, and `i < samples.size()` stops a window that
  // runs past the end. int{} widens before abs, so -32768 gives 32768 instead of overflowing
  // int16_t.
  for (size_t i = 2 * from; i < 2 * to && i < samples.size(); ++i) most = std::max(most, std::abs(int{samples[i]}));
  return most;
}

// One Synth is loaded for the whole test binary and shared by every test.
// TwoRendersAreTheSameSamples relies on each start beginning afresh, whatever the previous test
// left playing.
melody::Synth& synth() {
  static melody::Synth loadedOnce;
  return loadedOnce;
}

// One second counted in frames, the unit render returns.
constexpr size_t kSecond = melody::kSampleRate;

TEST(MelodyRender, OneA4IsA440HzPeakForTheNoteThenSilence) {
  // MIDI note 69 is A4. The render must outlast the one-second note, because its release rings on,
  // yet stop within five seconds.
  const std::vector<int16_t> samples = renderAll(synth(), oneNote(69, 960));  // one second
  const size_t frames = samples.size() / 2;
  ASSERT_GT(frames, kSecond);
  EXPECT_LE(frames, 5 * kSecond) << "the render ends once the note has died away";

  double peakHz = 0, peak = 0;
  // Scans 100–2000 Hz in 1 Hz steps over the middle 80% of the note, skipping attack and release,
  // and keeps the strongest. The 2% tolerance puts the peak within 431.2–448.8 Hz.
  for (double hz = 100; hz <= 2000; hz += 1) {
    const double s = strength(samples, kSecond / 10, kSecond * 9 / 10, hz);
    if (s > peak) peak = s, peakHz = hz;
  }
  EXPECT_NEAR(peakHz, 440.0, 440.0 * 0.02);
  // Windows of 1/20 s from 0.05 s to 0.95 s. Every one must peak above 300, so a dropout anywhere
  // inside the note fails.
  for (size_t at = kSecond / 20; at < kSecond * 19 / 20; at += kSecond / 20) {
    EXPECT_GT(loudest(samples, at, at + kSecond / 20), 300) << "sounding at " << at << " frames";
  }
  // The last tenth of a second is at or under kQuiet, which shows that rendering goes on until the
  // tail has died away.
  EXPECT_LE(loudest(samples, frames - kSecond / 10, frames), melody::kQuiet) << "it ends in silence";
}

// Level relative to full scale: 32767 gives 0 dB and 16384 about -6.02 dB, so "near -6" means a
// peak near half scale.
double dbfs(int sample) { return 20 * std::log10(sample / 32767.0); }

// As loud as the desktop's other sounds, and never past full scale however many notes strike.
TEST(MelodyRender, AnOrdinarySongPeaksNearMinusSixAndADenseOneNeverClips) {
  const std::vector<int16_t> ordinary = renderAll(synth(), ordinarySong());
  EXPECT_NEAR(dbfs(loudest(ordinary, 0, ordinary.size() / 2)), -6.0, 2.0);
  const std::vector<int16_t> dense = renderAll(synth(), denseSong());
  const int densePeak = loudest(dense, 0, dense.size() / 2);
  // -0.9 dBFS is about 29543 and -3 dBFS about 23197. The dense song's peak must fall between
  // them: held under the -1 dBFS ceiling (about 29204), but not pushed far below it.
  EXPECT_LE(dbfs(densePeak), -0.9) << "the limiter's ceiling is -1 dBFS";
  EXPECT_GT(dbfs(densePeak), -3.0) << "the limiter takes it down only as far as its ceiling";
  // The first note of the ordinary song comes out as loud with the dense one before it: the
  // limiter starts each melody afresh.
  EXPECT_EQ(ordinary, renderAll(synth(), ordinarySong()));
}

TEST(MelodyRender, TwoRendersAreTheSameSamples) {
  const std::string file = oneNote(60, 480, 0);
  const std::vector<int16_t> first = renderAll(synth(), file);
  // A different file rendered in between would show any state left behind in the shared synth. The
  // fresh Synth below then shows that the output depends on the file alone.
  renderAll(synth(), oneNote(72, 240, 40));  // something else in between
  EXPECT_EQ(first, renderAll(synth(), file));
  melody::Synth another;
  EXPECT_EQ(first, renderAll(another, file));
}

TEST(MelodyRender, StopSilencesAtOnce) {
  synth().start(melodyOf(oneNote(69, 4800)));
  int16_t block[2 * 512];
  // A ten-second note fills the first block completely. Straight after stop, render returns zero
  // frames, with no release tail.
  ASSERT_EQ(synth().render(block, 512), 512u);
  synth().stop();
  EXPECT_EQ(synth().render(block, 512), 0u);
}

TEST(MelodyRender, NoSoundFontIsSaidSo) {
  // One path that does not exist and one that exists but holds no sound font. Both must raise
  // NoSoundFont, and the message must name the path.
  for (const char* place : {"/nonexistent/default-GM.sf3", "/etc/hostname"}) {
    try {
      melody::Synth missing(place);
      ADD_FAILURE() << place;
    } catch (const MelodyError& error) {
      EXPECT_EQ(error.kind(), MelodyError::Kind::NoSoundFont) << place;
      EXPECT_NE(std::string(error.what()).find(place), std::string::npos) << error.what();
    }
  }
}

struct DamagedCase {
  const char* what;
  std::string file;
  const char* said;
};

// Every note-on has delta time zero, so all `count` notes strike at one instant. Channels cycle
// 0–15 and notes 0–127 so each event stays valid; 10000 of them draws the "notes at one instant"
// refusal.
std::string manyNotesAtOnce(int count) {
  std::string events;
  for (int n = 0; n < count; ++n) events += bytes({0x00, 0x90 | (n % 16), n % 128, 100});
  return file({events + endOfTrack(480)}, 0);
}

std::string manyTracks(int count) {
  // `count` copies of the same short track, each with a single note-on. One more than kMaxTracks
  // must be refused.
  std::vector<std::string> tracks(static_cast<size_t>(count), bytes({0x00, 0x90, 60, 100}) + endOfTrack(10));
  return file(tracks);
}

// Note-on for note 60 at delta zero, then a note-off 480 ticks later: the shared building block of
// the damaged and playable files.
const std::string kNote = bytes({0x00, 0x90, 60, 100}) + number(480) + bytes({0x80, 60, 0});

// Files no melody is: each refused, in bounded time, with what is wrong.
const DamagedCase kDamaged[] = {
    {"no MIDI file", "RIFF\0\0\0\0WAVEfmt ", "does not begin"},
    {"an empty file", "", "does not begin"},
    {"header longer than the file", "MThd" + be32(1000) + bytes({0, 0, 0, 1, 1, 224}), "header"},
    {"format 3", "MThd" + be32(6) + bytes({0, 3, 0, 1, 1, 224}) + track(kNote + endOfTrack()), "format 3"},
    {"time division of zero", file({kNote + endOfTrack()}, 0, 0), "division"},
    {"no tracks", file({}), "no track"},
    {"a track without notes", file({bytes({0x00, 0xc0, 5}) + endOfTrack()}), "no note"},
    {"a track claiming more than the file", "MThd" + be32(6) + bytes({0, 0, 0, 1, 1, 224}) + "MTrk" + be32(0xfffffff0) + kNote,
     "past the end of the file"},
    {"a track claiming a few bytes more than the file",
     "MThd" + be32(6) + bytes({0, 0, 0, 1, 1, 224}) + "MTrk" + be32(static_cast<uint32_t>((kNote + endOfTrack()).size() + 3)) +
         kNote + endOfTrack(),
     "past the end of the file"},
    {"an event cut off", file({bytes({0x00, 0x90, 60})}), "past the end of its track"},
    {"a time with no event after it", file({kNote + bytes({0x30})}), "past the end of its track"},
    {"a meta event longer than its track", file({bytes({0x00, 0xff, 0x01}) + number(5000) + "ab"}), "past the end of its track"},
    {"running status at the start", file({bytes({0x00, 60, 100}) + endOfTrack()}), "data byte"},
    {"a note out of range", file({bytes({0x00, 0x90, 200, 100}) + endOfTrack()}), "out of range"},
    {"a number of five bytes", file({bytes({0x81, 0x81, 0x81, 0x81, 0x01}) + kNote}), "four bytes"},
    {"a system event no file holds", file({bytes({0x00, 0xf4}) + kNote}), "no file holds"},
    {"a tempo of zero", file({bytes({0x00, 0xff, 0x51, 3, 0, 0, 0}) + kNote + endOfTrack()}), "tempo of zero"},
    {"a tempo change of two bytes", file({bytes({0x00, 0xff, 0x51, 2, 1, 1}) + kNote + endOfTrack()}), "2 bytes"},
    {"huge tempo, long rest", file({bytes({0x00, 0xff, 0x51, 3, 0xff, 0xff, 0xff}) + kNote + endOfTrack(0x0fffffff)}),
     "minutes"},
    {"a rest of days", file({kNote + number(0x0fffffff) + bytes({0x80, 60, 0}) + endOfTrack()}), "minutes"},
    {"10,000 notes at once", manyNotesAtOnce(10000), "10000 notes at one instant"},
    {"more tracks than the player takes", manyTracks(melody::kMaxTracks + 1), "tracks"},
};

// Empty fixture. Its cases come from kDamaged through INSTANTIATE_TEST_SUITE_P below.
class DamagedMidi : public testing::TestWithParam<DamagedCase> {};

// What the check tells of a playable file is true: notes repeated by running status count each,
// and a tempo changed part-way gives the time after it at the new pace.
TEST(MidiCheck, CountsNotesAndTimeAsTheyArePlayed) {
  // Four note-ons, the last three by running status (a note-on of velocity 0 ends a note).
  const std::string running = file({bytes({0x00, 0x90, 60, 100}) + number(480) + bytes({60, 0, 0x00, 62, 100}) + number(480) +
                                    bytes({62, 0, 0x00, 64, 100, 0x00, 67, 100}) + number(480) +
                                    bytes({0x80, 64, 0, 0x00, 67, 0}) + endOfTrack()});
  // Three steps of 480 ticks make 1.5 s at 120 beats a minute, which implies 480 ticks per beat,
  // 0.5 s each. Note-ons given by running status count the same as ones with a status byte.
  EXPECT_EQ(melody::checkMidi(running).notes, 4u);
  EXPECT_NEAR(melody::checkMidi(running).seconds, 1.5, 1e-9);  // 120 beats a minute
  // A beat of 0.5 s, then the tempo halves to a beat of 1 s for two beats more.
  const std::string slower = file({kNote + bytes({0x00, 0xff, 0x51, 3, 0x0f, 0x42, 0x40}) + number(960) +
                                   bytes({0x90, 62, 100}) + endOfTrack()});
  // kNote's 480 ticks take 0.5 s at the first tempo. The tempo event then sets one second per
  // beat, so the 960 ticks after it take 2 s.
  EXPECT_NEAR(melody::checkMidi(slower).seconds, 0.5 + 2.0, 1e-9);
  EXPECT_EQ(melody::checkMidi(slower).notes, 2u);
}

TEST_P(DamagedMidi, IsRefusedSayingWhy) {
  // Together with the bound at the end, each refusal must come within a second. Claims such as a
  // track length of 0xfffffff0 or a rest of 0x0fffffff ticks must be caught without being walked.
  const auto start = std::chrono::steady_clock::now();
  try {
    melody::checkMidi(GetParam().file);
    ADD_FAILURE() << "accepted";
  } catch (const MelodyError& error) {
    EXPECT_EQ(error.kind(), MelodyError::Kind::Damaged);
    // Only a substring of the message is required, so the exact wording can vary around the key
    // phrase.
    EXPECT_NE(std::string(error.what()).find(GetParam().said), std::string::npos) << error.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// gtest takes only letters, digits and underscores in test names, so every other character of
// `what` becomes '_': "10,000 notes at once" becomes "10_000_notes_at_once".
INSTANTIATE_TEST_SUITE_P(Table, DamagedMidi, testing::ValuesIn(kDamaged), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

// Files the synthesiser plays to an end however they run: their length is bounded by the check's.
TEST(MelodyRender, OddButPlayableFilesEndInBoundedTime) {
  const std::string noEndOfTrack = file({kNote});
  const std::string notesNeverReleased = file({bytes({0x00, 0x90, 60, 100, 0x00, 0x90, 64, 100}) + endOfTrack(960)});
  const std::string endlessSysex = file({bytes({0x00, 0xf0}) + number(3) + bytes({1, 2, 0xf7}) + kNote + endOfTrack()});
  const std::string lastTrackLonger = file({kNote + endOfTrack(), kNote + kNote + kNote + endOfTrack()});
  for (const std::string& f : {noEndOfTrack, notesNeverReleased, endlessSysex, lastTrackLonger}) {
    const melody::MidiSummary summary = melody::checkMidi(f);
    const auto start = std::chrono::steady_clock::now();
    const size_t frames = renderAll(synth(), f).size() / 2;
    // At most the checked length plus four seconds of tail, plus one block, because the last
    // 512-frame block can overrun the end.
    EXPECT_LE(frames, static_cast<size_t>((summary.seconds + 4) * kSecond) + 512);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
  EXPECT_NEAR(melody::checkMidi(lastTrackLonger).seconds, 1.5, 1e-9);
}

TEST(MelodyFile, TheFirstMelodyFileOfTheFolderInNameOrder) {
  const std::string tune = oneNote(69, 480);
  const disc::MemoryDisc disc({{"Item/readme.txt", "x"},
                                  {"Item/b.MID", tune},
                                  {"Item/A.kar", tune},
                                  {"Item/c.midi", tune},
                                  {"Item/a.mid/inside.mid", tune},
                                  {"Plain/notes.txt", "x"},
                                  {"Broken/x.mid", "not a melody"},
                                  {"Huge/x.mid", std::string(melody::kMaxMelodyBytes + 1, 'M')}});
  // Of .MID, .kar and .midi files, the first in name order is chosen. "a.mid" is a folder, not a
  // file.
  EXPECT_EQ(melody::firstMelodyIn(disc, disc.resolve("Item"))->name, "A.kar");
  // The lowercase "item" resolves to the same folder, and readMelody returns the chosen file's
  // bytes unchanged.
  EXPECT_EQ(melody::readMelody(disc, disc.resolve("item")).bytes, tune);
  // Both a folder with no melody file and a missing folder give an empty result rather than
  // throwing.
  EXPECT_FALSE(melody::firstMelodyIn(disc, disc.resolve("Plain")));
  EXPECT_FALSE(melody::firstMelodyIn(disc, disc.resolve("Missing")));
  // Each failing folder throws its own kind, and refusalText turns that kind into the wording a
  // person sees. The huge file is junk as well, yet it reports TooLarge rather than Damaged.
  for (const auto& [folder, kind, said] : {std::tuple{"Plain", MelodyError::Kind::NoMelody, "В папке нет мелодии"},
                                            {"Broken", MelodyError::Kind::Damaged, "Мелодия повреждена"},
                                            {"Huge", MelodyError::Kind::TooLarge, "Мелодия слишком велика"}}) {
    try {
      melody::readMelody(disc, disc.resolve(folder));
      ADD_FAILURE() << folder;
    } catch (const MelodyError& error) {
      EXPECT_EQ(error.kind(), kind) << folder;
      EXPECT_STREQ(melody::refusalText(error.kind()), said) << folder;
    }
  }
}

}  // namespace
