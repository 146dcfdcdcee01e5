// The melody player on its own thread, with an output that pulls in real time and counts what it
// is handed: a melody from a folder disc and from an image, the newest ask winning, the end of a
// melody, stopping while the disc holds the read, and each fault said once.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <filesystem>

#include "disc/folder_disc.h"
#include "disc_fixture.h"
#include "image_fixture.h"
#include "latch_disc.h"
#include "melody/audio_output.h"
#include "melody/midi_check.h"
#include "melody/synth_player.h"
#include "midi_maker.h"

namespace {

using melody::MelodyError;

// What an output was handed, counted on the melody thread.
struct Heard {
  std::atomic<long> samples{0};
  std::atomic<long> sounding{0};
};

melody::OutputMaker pulledInto(Heard& heard) {
  return [&heard] {
    return std::make_unique<melody::PulledOutput>([&heard](std::span<const int16_t> block) {
      heard.samples += static_cast<long>(block.size());
      for (int16_t s : block) heard.sounding += s != 0;
    });
  };
}

class MelodyPlayer : public testing::Test {
 protected:
  void SetUp() override {
    const std::string tune = midi_maker::oneNote(69, 4800);  // ten seconds
    disc.write("Data/Tune/b.mid", midi_maker::oneNote(60, 4800));
    disc.write("Data/Tune/a.mid", tune);
    disc.write("Data/Other/other.kar", tune);
    disc.write("Data/Short/short.mid", midi_maker::oneNote(72, 240));
    disc.write("Data/Quiet/readme.txt", "no melody here");
    disc.write("Data/Broken/broken.mid", "MThd garbage");
  }

  // Plays into the counting output unless `options` has one of its own.
  std::unique_ptr<melody::SynthPlayer> player(melody::SynthPlayer::Options options = {.makeOutput = {}}) {
    if (!options.makeOutput) options.makeOutput = pulledInto(heard);
    return std::make_unique<melody::SynthPlayer>(
        melody::MelodyPlayer::Listener{
            .started = [this](const std::string& name) { said.push_back("started " + name); },
            .stopped = [this] { said.push_back("stopped"); },
            .failed = [this](const std::string& message, const std::string&) { said.push_back("failed " + message); }},
        std::move(options));
  }
  std::shared_ptr<const disc::Disc> folderDisc() { return std::make_shared<disc::FolderDisc>(disc.root()); }
  testing::AssertionResult waitToHear(const std::string& line) {
    if (QTest::qWaitFor([&] { return std::find(said.begin(), said.end(), line) != said.end(); }, 10000)) {
      return testing::AssertionSuccess();
    }
    std::string heardSoFar;
    for (const std::string& s : said) heardSoFar += "'" + s + "' ";
    return testing::AssertionFailure() << "heard " << heardSoFar;
  }

  testing_disc::TempDisc disc;
  Heard heard;
  std::vector<std::string> said;
};

TEST_F(MelodyPlayer, PlaysTheFirstMelodyOfAFolderDiscAndOfAnImageUntilStopped) {
  testing_images::makeIso(disc.root(), disc.root() / "tunes.iso", testing_images::kJolietAndRockRidge);
  for (const std::shared_ptr<const disc::Disc>& from :
       {folderDisc(), std::shared_ptr<const disc::Disc>(disc::openDisc(disc.root() / "tunes.iso"))}) {
    said.clear();
    heard.sounding = 0;
    const auto melodies = player();
    melodies->play(from, ".\\Data\\Tune");
    EXPECT_TRUE(melodies->active());
    ASSERT_TRUE(waitToHear("started a.mid"));
    EXPECT_GT(heard.sounding, 0);
    melodies->stop();
    EXPECT_FALSE(melodies->active());
    EXPECT_EQ(said, (std::vector<std::string>{"started a.mid", "stopped"}));
    QTest::qWait(100);  // the stop reaches the melody thread
    const long handed = heard.samples;
    QTest::qWait(100);
    EXPECT_EQ(heard.samples, handed) << "nothing is handed on once stopped";
  }
}

TEST_F(MelodyPlayer, TheNewestAskWinsAndAMelodyEndsByItself) {
  const auto melodies = player();
  melodies->play(folderDisc(), ".\\Data\\Tune");
  melodies->play(folderDisc(), ".\\Data\\Short");
  ASSERT_TRUE(waitToHear("stopped"));
  EXPECT_EQ(said, (std::vector<std::string>{"started short.mid", "stopped"}));
  EXPECT_FALSE(melodies->active());
}

// Space pressed quickly and held (auto-repeat): stops and plays reach the melody thread back to
// back, and whatever was readied for a stop never cuts off the play asked after it.
TEST_F(MelodyPlayer, QuickPressesEndWithTheLastAskPlaying) {
  const auto melodies = player();
  const auto disc = folderDisc();
  for (int round = 0; round < 6; ++round) {
    melodies->play(disc, ".\\Data\\Tune");
    ASSERT_TRUE(waitToHear("started a.mid")) << "round " << round;
    for (int press = 0; press < 20; ++press) {
      melodies->stop();
      melodies->play(disc, ".\\Data\\Tune");
    }
    said.clear();
    ASSERT_TRUE(waitToHear("started a.mid")) << "round " << round;
    const long sounding = heard.sounding;
    QTest::qWait(300);
    EXPECT_GT(heard.sounding, sounding + 4410) << "round " << round << ": the last play is heard on";
    EXPECT_EQ(said, std::vector<std::string>{"started a.mid"}) << "round " << round;
    EXPECT_TRUE(melodies->active());
    melodies->stop();
  }
}

TEST_F(MelodyPlayer, StopsAtOnceWhileTheDiscHoldsTheRead) {
  auto latch = std::make_shared<testing_disc::LatchDisc>(folderDisc());
  latch->hold("a.mid");
  const auto melodies = player();
  melodies->play(latch, ".\\Data\\Tune");
  ASSERT_TRUE(latch->waitUntilHeld("a.mid"));
  melodies->stop();
  EXPECT_EQ(said, std::vector<std::string>{"stopped"});
  latch->release("a.mid");
  // The melody thread takes asks in turn: once the next one is heard, the held one was passed.
  melodies->play(latch, ".\\Data\\Short");
  ASSERT_TRUE(waitToHear("started short.mid"));
  EXPECT_EQ(std::count(said.begin(), said.end(), "started a.mid"), 0) << "the melody asked for before the stop never starts";
  EXPECT_EQ(said.front(), "stopped");
}

struct Fault {
  const char* folder;
  std::string soundFont;
  bool device;
  const char* said;
};

TEST_F(MelodyPlayer, EachFaultIsSaidOnceAndNothingPlays) {
  const Fault faults[] = {
      {".\\Data\\Quiet", melody::kDefaultSoundFont, true, "failed В папке нет мелодии"},
      {".\\Data\\Missing", melody::kDefaultSoundFont, true, "failed В папке нет мелодии"},
      {".\\Data\\Broken", melody::kDefaultSoundFont, true, "failed Мелодия повреждена"},
      {".\\Data\\Tune", "/nonexistent/default-GM.sf3", true, "failed Нет набора звуков General MIDI"},
      {".\\Data\\Tune", melody::kDefaultSoundFont, false, "failed Нет звукового устройства"},
  };
  for (const Fault& fault : faults) {
    said.clear();
    melody::SynthPlayer::Options options{.soundFont = fault.soundFont, .makeOutput = {}};
    if (!fault.device) options.makeOutput = []() -> std::unique_ptr<melody::AudioOutput> {
      throw MelodyError(MelodyError::Kind::NoDevice, "no audio output device");
    };
    const auto melodies = player(options);
    melodies->play(folderDisc(), fault.folder);
    ASSERT_TRUE(waitToHear(fault.said)) << fault.folder;
    QTest::qWait(50);
    EXPECT_EQ(said, std::vector<std::string>{fault.said}) << fault.folder;
    EXPECT_FALSE(melodies->active());
  }
  EXPECT_EQ(heard.sounding, 0);
}

// With no sound server announced the desktop's output is refused before libpulse is asked, which
// would start a daemon of its own.
TEST(DesktopAudioOutput, NoSoundServerIsNoDeviceAndStartsNothing) {
  if (std::filesystem::exists("/run/pulse/native")) GTEST_SKIP() << "this machine runs a system-wide sound server";
  QTemporaryDir runtime;
  const QByteArray server = qgetenv("PULSE_SERVER"), folder = qgetenv("XDG_RUNTIME_DIR");
  qunsetenv("PULSE_SERVER");
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  EXPECT_FALSE(melody::soundServerAnnounced());
  try {
    melody::desktopAudioOutput();
    ADD_FAILURE() << "an output was made";
  } catch (const MelodyError& error) {
    EXPECT_EQ(error.kind(), MelodyError::Kind::NoDevice);
  }
  EXPECT_TRUE(QDir(runtime.path()).isEmpty());
  qputenv("PULSE_SERVER", server);
  if (server.isEmpty()) qunsetenv("PULSE_SERVER");
  qputenv("XDG_RUNTIME_DIR", folder);
  if (folder.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
