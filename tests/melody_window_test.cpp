// Melodies and the item menu in the window, with an audio output that counts what it is handed:
// Space plays and stops, another item, tab or section stops, a type-ahead keeps its Space, faults
// are said once in the badge, a screen reader hears of it; the menu's entries per item, each doing
// what its key does.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "catalog/record.h"
#include "melody/synth_player.h"
#include "midi_maker.h"
#include "window_fixture.h"

namespace {

using testing_disc::cp;
using testing_disc::readFile;
using window_fixture::LivingWindow;

// One catalog line: the category's code character, the title passed through cp, the folder, and a
// description, joined by '@' and ended with CRLF.
std::string record(int category, const char* title, const char* folder) {
  return std::string(1, catalog::codeOfCategory(category)) + "@" + cp(title) + "@" + folder + "@" + cp("Описание") + "\r\n";
}

class MelodyWindow : public LivingWindow {
 protected:
  void SetUp() override {
    const std::string tune = midi_maker::oneNote(69, 9600);  // twenty seconds
    disc.write("Data/MIDI/classical midis/first/tune.mid", tune);
    disc.write("Data/MIDI/classical midis/first/foto.jpg", window_fixture::jpeg(QSize(80, 60)));
    disc.write("Data/MIDI/classical midis/second/second.mid", tune);
    disc.write("Data/MIDI/classical midis/quiet/notes.txt", "no melody");
    disc.write("Data/MIDI/classical midis/broken/broken.mid", "MThd, and no more");
    disc.write("Data/MIDI/Folk MIDI/folk/folk.mid", tune);
    // A plain file stands where the item's folder should be, for the menu case that must treat it
    // like a missing folder.
    disc.write("Data/MIDI/classical midis/plain", "a file where the folder should be");
    // The Java game's folder holds pictures and a ring tone, so the game shows a screenshot and
    // also plays a melody.
    disc.write("Data/Java/Data/game/pic1.jpg", window_fixture::jpeg(QSize(80, 60)));
    disc.write("Data/Java/Data/game/foto.jpg", window_fixture::jpeg(QSize(160, 120)));
    disc.write("Data/Java/Data/game/ring.mid", tune);
    // In the list's order: Мелодия два, Мелодия один, Молчание, Нет папки, Обломки, Файл.
    const std::string midi = record(4, "Мелодия один", "first") + record(4, "Мелодия два", "second") +
                             record(4, "Молчание", "quiet") + record(4, "Обломки", "broken") +
                             record(4, "Нет папки", "missing") + record(4, "Файл", "plain") + record(5, "Народная", "folk");
    // Two catalogs: one Java game in category 1, and the melodies in category 4, plus one in
    // category 5.
    open({{"dbsoft.mob", record(1, "Игра со звонком", "game")}, {"dbMIDI.mob", midi}});
    // The maker reads `output` each time it builds a player, not once here. That is why
    // NoAudioDeviceIsOneMessage can swap in a throwing output after SetUp.
    form().setMelodyPlayerMaker([this](melody::MelodyPlayer::Listener listener) {
      return std::make_unique<melody::SynthPlayer>(std::move(listener), melody::SynthPlayer::Options{.makeOutput = output});
    });
  }

  void toMelodies() {
    // Alt+2 must land on the melodies section, category 4; every test here relies on this for its
    // line numbers.
    key(Qt::Key_2, Qt::AltModifier);
    ASSERT_EQ(form().CurrentCategory, 4);
  }
  controls::TextLabel* badge() const { return label("ItemNote"); }
  // True only if the badge exists, is visible, and shows exactly `text`.
  bool badgeSays(const char* text) const { return badge() && badge()->isVisible() && badge()->caption() == QString::fromUtf8(text); }
  // Waits up to ten seconds for both the playing badge and non-zero samples at the output, so a
  // badge without sound does not pass.
  bool playing() { return QTest::qWaitFor([&] { return badgeSays("♪ Играет мелодия") && sounding > 0; }, 10000); }
  QString chosenTitle() { return line(form().SelectedLine)->caption(); }

  // Atomic because the melody thread adds to them while the test thread reads them.
  std::atomic<long> handed{0}, sounding{0};
  melody::OutputMaker output = [this] {
    return std::make_unique<melody::PulledOutput>([this](std::span<const int16_t> block) {
      handed += static_cast<long>(block.size());
      for (int16_t s : block) sounding += s != 0;
    });
  };
};

TEST_F(MelodyWindow, SpacePlaysAndSpaceStops) {
  toMelodies();
  key(Qt::Key_Space);
  ASSERT_TRUE(playing());
  EXPECT_TRUE(form().melodyAsked());
  key(Qt::Key_Space);
  // The second Space clears the request at once, before the melody thread has acted on it.
  EXPECT_FALSE(form().melodyAsked());
  EXPECT_FALSE(badge()->isVisible());
  // The first wait lets the stop reach the melody thread. After that, the count handed to the
  // output must not grow.
  QTest::qWait(100);
  const long stoppedAt = handed;
  QTest::qWait(100);
  EXPECT_EQ(handed, stoppedAt);
  EXPECT_EQ(form().SelectedLine, 1) << "Space moves nothing";
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
}

TEST_F(MelodyWindow, AnotherItemTabOrSectionStops) {
  toMelodies();
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"Down", [&] { key(Qt::Key_Down); }},
      {"a click on another line", [&] { QTest::mouseClick(line(3), Qt::LeftButton); }},
      {"Ctrl+Tab", [&] { key(Qt::Key_Tab, Qt::ControlModifier); }},
      {"Alt+1", [&] { key(Qt::Key_1, Qt::AltModifier); }},
  };
  // Each move starts from the first melody, playing after Ctrl+Home and Space. It must clear the
  // request and hide the badge at once. toMelodies runs each round because Ctrl+Tab and Alt+1
  // leave the section.
  for (const auto& [what, move] : moves) {
    toMelodies();
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Space);
    ASSERT_TRUE(playing()) << what;
    move();
    EXPECT_FALSE(form().melodyAsked()) << what;
    EXPECT_FALSE(badge()->isVisible()) << what;
  }
}

TEST_F(MelodyWindow, ATitleBeingTypedKeepsItsSpace) {
  toMelodies();
  // Sends each character as text, using Key_Space for the blank, as typing does. The blank inside
  // the title must extend the type-ahead rather than play.
  for (const QChar c : QString::fromUtf8("мелодия д")) {
    QTest::sendKeyEvent(QTest::Click, form().windowHandle(), c == ' ' ? Qt::Key_Space : Qt::Key_unknown, QString(c), {});
  }
  EXPECT_EQ(chosenTitle(), QString::fromUtf8("Мелодия два"));
  EXPECT_FALSE(form().melodyAsked());
  // Waiting past the keyboard input interval ends the type-ahead, so the next Space plays.
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  key(Qt::Key_Space);  // typing over: Space plays
  EXPECT_TRUE(playing());
}

TEST_F(MelodyWindow, WhyNothingPlaysIsSaidOnceInTheBadgeAndTheListGoesOn) {
  toMelodies();
  // Lines in list order: 3 is Молчание with no melody, 5 is Обломки with a damaged file, 4 is Нет
  // папки with a missing folder, which reads the same as an empty one.
  const std::pair<int, const char*> faults[] = {{3, "В папке нет мелодии"}, {5, "Мелодия повреждена"}, {4, "В папке нет мелодии"}};
  for (const auto& [lineNumber, message] : faults) {
    QTest::mouseClick(line(lineNumber), Qt::LeftButton);
    key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return badgeSays(message); }, 10000)) << message;
    EXPECT_FALSE(form().melodyAsked());
    EXPECT_FALSE(badge()->hint().isEmpty()) << "the reason, for whoever points at it";
  }
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty()) << "no error box";
  key(Qt::Key_Up);
  EXPECT_EQ(form().SelectedLine, 3);
  EXPECT_FALSE(badge()->isVisible()) << "the message belongs to the item it was about";
}

TEST_F(MelodyWindow, NoAudioDeviceIsOneMessage) {
  // Set before Space, so the player made for this press gets the throwing output.
  output = []() -> std::unique_ptr<melody::AudioOutput> {
    throw melody::MelodyError(melody::MelodyError::Kind::NoDevice, "no audio output device");
  };
  toMelodies();
  key(Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return badgeSays("Нет звукового устройства"); }, 10000));
  // The message still stands 100 ms later, so the fault is not followed by another state or a
  // second message.
  QTest::qWait(100);
  EXPECT_TRUE(badgeSays("Нет звукового устройства"));
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
  EXPECT_FALSE(form().melodyAsked());
}

TEST_F(MelodyWindow, TheScreenshotViewerStopsIt) {
  // Without toMelodies the first section is current, and its first line is the Java game.
  key(Qt::Key_Space);  // the Java game's folder holds a ring tone
  ASSERT_TRUE(playing());
  // A zero timer fires inside the modal loop that F3 starts. It waits for the viewer and closes
  // it, so key(Qt::Key_F3) can return.
  QTimer::singleShot(0, [] {
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
    QApplication::activeModalWidget()->close();
  });
  key(Qt::Key_F3);
  EXPECT_FALSE(form().melodyAsked());
}

// What a screen reader is told: the badge's name as it starts and stops.
std::vector<QString>* spoken = nullptr;
// Records the accessible name on each NameChanged event of the ItemNote badge, but only while
// `spoken` points at a list.
void hearNames(QAccessibleEvent* event) {
  if (spoken && event->type() == QAccessible::NameChanged && event->object()->objectName() == "ItemNote") {
    spoken->push_back(QAccessible::queryAccessibleInterface(event->object())->text(QAccessible::Name));
  }
}

TEST_F(MelodyWindow, AScreenReaderHearsItStartAndStop) {
  // Qt hands events on only while a screen reader listens; offscreen nobody tells it one does.
  QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
  const bool wasActive = platform->isActive();
  platform->setActive(true);
  std::vector<QString> names;
  spoken = &names;
  const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(hearNames);
  toMelodies();
  key(Qt::Key_Space);
  EXPECT_TRUE(playing());
  key(Qt::Key_Space);
  QAccessible::installUpdateHandler(before);
  platform->setActive(wasActive);
  spoken = nullptr;
  EXPECT_EQ(names, (std::vector<QString>{QString::fromUtf8("Играет мелодия: Мелодия два"), QString::fromUtf8("Мелодия остановлена")}));
}

// The menu's entries as a person finds them on each kind of item.
struct MenuCase {
  const char* what;
  int section, lineNumber;
  // Whether ShowScreenshot, PlayMelody and CopyFolder should be enabled; OpenFolder and CopyTitle
  // are expected on for every case.
  bool screenshot, melody, folder;
};

TEST_F(MelodyWindow, TheItemMenuOffersWhatAppliesAndDisablesTheRest) {
  // Section 2's lines in list order: 1 is Мелодия два, whose "second" folder has no picture; 2 is
  // Мелодия один, with foto.jpg; 3 has no melody; 4 is missing; 6 is the plain file.
  const MenuCase cases[] = {
      {"a Java game with a ring tone", 1, 1, true, true, true},
      {"a melody", 2, 2, true, true, true},
      {"a melody without its picture", 2, 1, false, true, true},
      {"a folder without a melody", 2, 3, false, false, true},
      {"an item whose folder is missing", 2, 4, false, false, false},
      {"an item whose folder is a plain file", 2, 6, false, false, false},
  };
  for (const MenuCase& c : cases) {
    // Alt with the section's digit, counted from Qt::Key_0.
    key(Qt::Key_0 + c.section, Qt::AltModifier);
    QTest::mouseClick(line(c.lineNumber), Qt::LeftButton);
    // The spy exists before the Menu key, so an itemMenuReady sent quickly is not missed. The
    // entries are read only once it has arrived.
    QSignalSpy ready(&form(), &main_window::TForm1::itemMenuReady);
    key(Qt::Key_Menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ready.isEmpty(); }, 5000)) << c.what;
    auto* menu = form().findChild<QMenu*>("ItemMenu");
    ASSERT_TRUE(menu && menu->isVisible()) << c.what;
    auto enabled = [&](const char* name) { return form().findChild<QAction*>(name)->isEnabled(); };
    EXPECT_TRUE(enabled("OpenFolder")) << c.what;
    EXPECT_EQ(enabled("ShowScreenshot"), c.screenshot) << c.what;
    EXPECT_EQ(enabled("PlayMelody"), c.melody) << c.what;
    EXPECT_EQ(enabled("CopyFolder"), c.folder) << c.what;
    EXPECT_TRUE(enabled("CopyTitle")) << c.what;
    menu->close();
  }
}

TEST_F(MelodyWindow, TheMenuOpensByRightClickAndShiftF10AndEachEntryDoesWhatItsKeyDoes) {
  toMelodies();
  // Each opening looks at the chosen folder; the next step waits for that look to end.
  QSignalSpy ready(&form(), &main_window::TForm1::itemMenuReady);
  QTest::mousePress(line(2), Qt::RightButton);
  QTest::mouseRelease(line(2), Qt::RightButton);
  auto* menu = form().findChild<QMenu*>("ItemMenu");
  ASSERT_TRUE(menu && menu->isVisible());
  EXPECT_EQ(form().SelectedLine, 2) << "the line clicked is chosen first";
  // Triggering an entry waits until the menu has finished looking at the chosen folder.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ready.isEmpty(); }, 5000));
  form().findChild<QAction*>("CopyTitle")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Мелодия один"));
  menu->close();

  // The spy is cleared, so the next wait sees only the Shift+F10 opening.
  ready.clear();
  key(Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_TRUE(menu->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ready.isEmpty(); }, 5000));
  QAction* play = form().findChild<QAction*>("PlayMelody");
  ASSERT_TRUE(play->isEnabled());
  play->trigger();
  EXPECT_TRUE(playing());
  menu->close();
  key(Qt::Key_Menu);
  // While a melody plays, the same entry reads as a stop and stays enabled. Triggering it clears
  // the request.
  EXPECT_EQ(play->text(), QString::fromUtf8("Остановить мелодию"));
  EXPECT_TRUE(play->isEnabled());
  play->trigger();
  EXPECT_FALSE(form().melodyAsked());
  menu->close();

  qt_fixture::recorded().clear();
  key(Qt::Key_Menu);
  form().findChild<QAction*>("OpenFolder")->trigger();
  menu->close();
  key(Qt::Key_Return);
  // OpenFolder and Return each record one disc path, and the two must be equal.
  ASSERT_EQ(qt_fixture::recorded().discPaths.size(), 2u);
  EXPECT_EQ(qt_fixture::recorded().discPaths[0], qt_fixture::recorded().discPaths[1]);

  // Show the screenshot: the viewer opens, as F3 opens it.
  key(Qt::Key_Menu);
  bool viewerShown = false;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
    // The viewer counts only if the modal widget is the one named Form2.
    viewerShown = QApplication::activeModalWidget()->objectName() == "Form2";
    QApplication::activeModalWidget()->close();
  });
  form().findChild<QAction*>("ShowScreenshot")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewerShown; }, 5000));
}

// Through the item menu, as a person does it: the folder dialog, the copy, and a word where the
// person looks that it was made.
TEST_F(MelodyWindow, CopyTheFolderToAFolderThePersonPicks) {
  toMelodies();
  key(Qt::Key_Down);  // Мелодия один, in "first"
  QTemporaryDir destination;
  QSignalSpy ready(&form(), &main_window::TForm1::itemMenuReady);
  key(Qt::Key_Menu);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ready.isEmpty(); }, 5000));
  auto* menu = form().findChild<QMenu*>("ItemMenu");
  QAction* copyEntry = form().findChild<QAction*>("CopyFolder");
  ASSERT_TRUE(copyEntry->isEnabled());
  menu->close();
  // Schedules a zero timer that runs inside the modal loop the next trigger starts, so it must be
  // called before every trigger. If no folder dialog appears, it closes whatever modal widget did,
  // so the test does not hang.
  const auto answerTheDialog = [&] {
    QTimer::singleShot(0, [&] {
      const bool up = QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
      QWidget* dialog = QApplication::activeModalWidget();
      if (!up || dialog->objectName() != "CopyDestinationDialog") {
        ADD_FAILURE() << "no folder dialog";
        if (dialog) dialog->close();
        return;
      }
      dialog->findChild<QLineEdit*>("location")->setText(destination.path());
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    });
  };
  answerTheDialog();
  copyEntry->trigger();
  // The copy is a job: the window is live while it runs, and the badge says when it is whole.
  EXPECT_TRUE(QTest::qWaitFor([&] { return badgeSays("✓ Скопировано"); }, 20000));
  // The copy is made under the destination, in a folder named after the source folder, "first".
  const std::filesystem::path copy = std::filesystem::path(destination.path().toStdString()) / "first";
  EXPECT_EQ(readFile(copy / "tune.mid"), midi_maker::oneNote(69, 9600));
  EXPECT_EQ(readFile(copy / "foto.jpg"), window_fixture::jpeg(QSize(80, 60)));
  ASSERT_TRUE(badgeSays("✓ Скопировано"));
  // The badge's tooltip gives the copied folder's full path.
  EXPECT_EQ(badge()->toolTip().toStdString(), copy.string());

  // The same copy again finds its folder there: the box says so, and no word is left saying it was made.
  qt_fixture::recorded().clear();
  answerTheDialog();
  copyEntry->trigger();
  // The second copy finds "first" already there. The recorded error box must end by saying nothing
  // was copied, and the success badge must be gone.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !qt_fixture::recorded().errors.isEmpty(); }, 20000));
  EXPECT_TRUE(qt_fixture::recorded().errors.front().endsWith(QString::fromUtf8("ничего не скопировано")))
      << qt_fixture::recorded().errors.front().toStdString();
  EXPECT_FALSE(badge()->isVisible()) << "the newest word on the item is the failure's";

  // Waits for the menu to close before moving on, so the Down key goes to the list.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form().findChild<QMenu*>("ItemMenu")->isVisible(); }, 1000));
  key(Qt::Key_Down);
  // Choosing the next item leaves no badge.
  EXPECT_FALSE(badge()->isVisible()) << "the word goes with the next choice";
}

}  // namespace
