// melody_latency DISC: opens the real window on DISC offscreen, goes to the melodies and
// presses Space on one line after another, each melody stopped before the next. A melody plays
// into an output that pulls 10 ms every 10 ms, as a sound card's buffer is drained, and notes
// when the first sounding samples are handed to it. Prints:
//   - the first play, Space to the first sounding samples, with the SoundFont loaded then;
//   - the median and worst of the plays after it, and the longest the Space key's handler took;
//   - the synthesis of a generated 3-minute melody for 8 voices at 44.1 kHz, on one core, against
//     its length; and, with the window stepping through the list meanwhile, the longest gap
//     between two pulls of the output against the 100 ms its buffer holds.
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <cstdio>
#include <vector>

#include "controls/error_box.h"
#include "disc/disc.h"
#include "disc/memory_disc.h"
#include "main_window/main_window.h"
#include "melody/synth.h"
#include "melody/synth_player.h"
#include "offscreen_window.h"

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string number(uint32_t v) {
  std::string out(1, char(v & 0x7f));
  while (v >>= 7) out.insert(out.begin(), char(0x80 | (v & 0x7f)));
  return out;
}

// Three minutes at 120 beats a minute, 480 ticks a beat: 8 tracks on 8 channels, each striking a
// note every eighth and holding it for a quarter, as a busy ring tone does.
std::string threeMinutes() {
  std::string file = "MThd" + be32(6) + std::string{0, 1, 0, 8, 1, char(0xe0)};
  for (int track = 0; track < 8; ++track) {
    std::string events{0, char(0xc0 | track), char(track * 9)};
    const int beats = 360, eighths = beats * 2;
    std::vector<std::pair<uint32_t, std::string>> timed;
    for (int k = 0; k < eighths; ++k) {
      const char key = char(48 + (k * 7 + track * 5) % 36);
      timed.push_back({uint32_t(k * 240), std::string{char(0x90 | track), key, 90}});
      timed.push_back({uint32_t(k * 240 + 480), std::string{char(0x80 | track), key, 0}});
    }
    std::stable_sort(timed.begin(), timed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    uint32_t at = 0;
    for (auto& [tick, event] : timed) {
      events += number(tick - at) + event;
      at = tick;
    }
    events += number(0) + std::string{char(0xff), 0x2f, 0};
    file += "MTrk" + be32(uint32_t(events.size())) + events;
  }
  return file;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!bench::oneDisc(argc, argv)) return 2;
  bench::drawOffscreen();
  controls::Application app(argc, argv);
  main_window::TForm1 form{disc::openDisc(argv[1])};
  std::atomic<Clock::rep> firstSound{0};
  std::atomic<Clock::rep> lastPull{0}, worstGap{0};
  form.setMelodyPlayerMaker([&](melody::MelodyPlayer::Listener listener) {
    melody::SynthPlayer::Options options{.makeOutput = [&] {
      return std::make_unique<melody::PulledOutput>([&](std::span<const int16_t> block) {
        const Clock::rep now = Clock::now().time_since_epoch().count();
        if (lastPull) worstGap = std::max<Clock::rep>(worstGap, now - lastPull);
        lastPull = now;
        if (!firstSound && std::any_of(block.begin(), block.end(), [](int16_t s) { return s != 0; })) firstSound = now;
      });
    }};
    return std::make_unique<melody::SynthPlayer>(std::move(listener), std::move(options));
  });
  if (!bench::showAndActivate(form)) return 1;
  QTest::keyClick(form.windowHandle(), Qt::Key_2, Qt::AltModifier);

  std::vector<double> plays, handlers;
  double first = 0;
  for (int n = 0; n < 41; ++n) {
    firstSound = 0;
    const auto pressed = Clock::now();
    QTest::keyClick(form.windowHandle(), Qt::Key_Space);
    handlers.push_back(ms(Clock::now() - pressed));
    if (!QTest::qWaitFor([&] { return firstSound != 0; }, 5000)) {
      std::fprintf(stderr, "no sound after Space\n");
      return 1;
    }
    const double latency = ms(Clock::duration(firstSound.load()) - pressed.time_since_epoch());
    if (n == 0) {
      first = latency;
    } else {
      plays.push_back(latency);
    }
    QTest::keyClick(form.windowHandle(), Qt::Key_Space);
    QTest::qWait(60);  // the next melody's synthesiser is made meanwhile, as while a person reads
    QTest::keyClick(form.windowHandle(), Qt::Key_Down);
  }
  std::printf("first play, Space to first sound: %.1f ms (the SoundFont loaded then)\n", first);
  std::printf("plays after it, Space to first sound: median %.1f ms, worst %.1f ms (%zu plays)\n", median(plays),
              *std::max_element(plays.begin(), plays.end()), plays.size());
  std::printf("Space key handler: median %.2f ms, worst %.2f ms\n", median(handlers),
              *std::max_element(handlers.begin(), handlers.end()));

  // Synthesis alone, on this thread.
  const std::string song = threeMinutes();
  melody::Synth synth;
  const melody::Melody melody{"three minutes.mid", song, melody::checkMidi(song)};
  const auto synthStart = Clock::now();
  synth.start(melody);
  std::vector<int16_t> block(2 * 441);
  size_t frames = 0;
  while (const size_t n = synth.render(block.data(), 441)) frames += n;
  const double synthMs = ms(Clock::now() - synthStart);
  std::printf("synthesis of a %.0f s melody (%llu notes, 8 voices): %.0f ms, %.4f x real time\n", frames / 44100.0,
              static_cast<unsigned long long>(melody.summary.notes), synthMs, synthMs / 1000 / (frames / 44100.0));

  // The same melody played while the window steps through the list (Down every 33 ms, as a held
  // key, each step a choice that repaints the list and loads a thumbnail) for 5 s.
  const auto songDisc = std::make_shared<disc::MemoryDisc>(std::map<std::string, std::string>{{"song/song.mid", song}});
  std::atomic<Clock::rep> songPull{0}, songGap{0};
  std::atomic<long> songPulls{0};
  melody::SynthPlayer background(
      {.started = [](const std::string&) {}, .stopped = [] {}, .failed = [](const std::string&, const std::string&) {}},
      {.makeOutput = [&] {
        return std::make_unique<melody::PulledOutput>([&](std::span<const int16_t>) {
          const Clock::rep now = Clock::now().time_since_epoch().count();
          if (songPull) songGap = std::max<Clock::rep>(songGap, now - songPull);
          songPull = now;
          ++songPulls;
        });
      }});
  background.play(songDisc, "song");
  QTest::qWaitFor([&] { return songPulls > 0; }, 5000);
  songGap = 0;
  songPulls = 0;
  QElapsedTimer moving;
  moving.start();
  std::vector<double> steps;
  while (moving.elapsed() < 5000) {
    const auto before = Clock::now();
    QTest::keyClick(form.windowHandle(), Qt::Key_Down);
    steps.push_back(ms(Clock::now() - before));
    QTest::qWait(33);
  }
  const double seconds = moving.elapsed() / 1000.0;
  std::printf("while the list moves (%zu steps, worst step %.1f ms): %ld pulls of 10 ms in %.1f s, longest gap between pulls "
              "%.1f ms (the output holds 100 ms)\n",
              steps.size(), *std::max_element(steps.begin(), steps.end()), songPulls.load(), seconds,
              ms(Clock::duration(songGap.load())));
  background.stop();
  return 0;
}
