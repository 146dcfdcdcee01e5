// A Java item's own facts in the window: its icon and one line, from a folder disc and an image,
// the words for a suite that will not install, and nothing for items without a suite.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QThread>

#include <filesystem>

#include "controls/text_label.h"
#include "disc/disc.h"
#include "disc_fixture.h"
#include "fifo_watch.h"
#include "image_fixture.h"
#include "jar_maker.h"
#include "main_window/main_window.h"
#include "qt_fixture.h"
#include "window_fixture.h"

namespace {

class JavaWindow : public window_fixture::LivingWindow {
 protected:
  void SetUp() override {
    jar = jar_maker::makeJar(
        {{"META-INF/MANIFEST.MF", jar_maker::manifest({{"MIDlet-Name", "Tetris"}, {"MIDlet-Vendor", "Sample"},
                                                        {"MIDlet-Version", "1.0"}, {"MIDlet-1", "Tetris, /i.png, t.Main"},
                                                        {"MicroEdition-Profile", "MIDP-2.0"}})},
         {"i.png", jar_maker::tinyPng()},
         {"t/Main.class", "CLASSBYTES"}});
    disc.write("Data/Java/Data/F001/F001.jad", "MIDlet-Name: Tetris\r\nMIDlet-Jar-URL: F001.jar\r\nMIDlet-Jar-Size: " +
                                                   std::to_string(jar.size()) + "\r\n");
    disc.write("Data/Java/Data/F001/F001.jar", jar);
    disc.write("Data/Java/Data/F002/F002.jad", "MIDlet-Jar-URL: F002.jar\r\nMIDlet-Jar-Size: 123456\r\n");
    disc.write("Data/Java/Data/F002/F002.jar", jar);
  }
  controls::TextLabel* factsLine() const { return form_->findChild<controls::TextLabel*>("JavaFacts"); }
  bool says(const QString& text) const { return factsLine() && factsLine()->isVisible() && factsLine()->caption() == text; }
  bool iconShown() const {
    const QLabel* icon = form_->findChild<QLabel*>("JavaIcon");
    return icon && icon->isVisible() && !icon->pixmap().isNull();
  }

  // The window on three Java items, made but not yet shown, for a test to watch its start.
  void makeUnshownWindow() {
    disc.writeCatalogue({{"dbsoft.mob", window_fixture::catalogueLines({{1, 3}})}});
    window_fixture::writeMenuAndAbout(disc);
    latch = std::make_shared<testing_disc::LatchDisc>(std::make_shared<disc::FolderDisc>(disc.root()));
    form_ = std::make_unique<main_window::TForm1>(latch);
  }

  std::string jar;
};

TEST_F(JavaWindow, FactsIconAndFaultWordsFromAFolderDiscAndAnImage) {
  openWithItems({{1, 3}, {4, 1}});
  const QString facts = QString::fromUtf8("Tetris · Sample · 1.0 · MIDP-2.0 · %1 байт").arg(jar.size());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round ? "image" : "folder disc");
    if (round == 1) {
      // The same disc as an ISO, read in place.
      testing_images::makeIso(disc.root(), disc.root() / "java.iso", testing_images::kJolietAndRockRidge);
      form_.reset();
      form_ = std::make_unique<main_window::TForm1>(std::shared_ptr<const disc::Disc>(disc::openDisc(disc.root() / "java.iso")));
      form_->show();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return says(facts); }, 10000)) << (factsLine() ? factsLine()->caption().toStdString() : "none");
    EXPECT_TRUE(iconShown());
    EXPECT_EQ(label("LabelAbout")->accessibleDescription(), facts) << "a screen reader hears it with the description";
    EXPECT_NE(factsLine()->hint().indexOf("SHA-1 "), -1);

    key(Qt::Key_Down);  // a JAD whose size the JAR does not have
    const QString refused = QString::fromUtf8("⚠ не установится: в JAD размер 123 456, у JAR %1").arg(jar.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return says(refused); }, 10000)) << factsLine()->caption().toStdString();

    key(Qt::Key_Down);  // no suite at all: nothing of it
    QTest::qWait(100);
    EXPECT_FALSE(factsLine()->isVisible());
    EXPECT_FALSE(form_->findChild<QLabel*>("JavaIcon")->isVisible());
    EXPECT_TRUE(label("LabelAbout")->accessibleDescription().isEmpty());
  }
}

// A suite's own words are plain text wherever the window shows them, and the CRC pass comes after
// the line: a damaged entry is said once it has been read.
TEST_F(JavaWindow, ASuitesWordsAreNoMarkupAndItsDamageIsSaidAfterTheLine) {
  const std::string marked = jar_maker::makeJar(
      {{"META-INF/MANIFEST.MF", jar_maker::manifest({{"MIDlet-Name", "<img src=\"file:///usr/share/pixmaps/debian-logo.png\">CT"},
                                                      {"MIDlet-Vendor", "<b>BOLD</b>\x1b[2J"}, {"MIDlet-Version", "1.0"},
                                                      {"MIDlet-1", "CT, , t.Main"}})},
       {"t/Main.class", "CLASSBYTES-0123456789"}});
  disc.write("Data/Java/Data/F003/F003.jar", marked);
  const std::string damaged = jar_maker::makeJar({{"META-INF/MANIFEST.MF", jar_maker::manifest({{"MIDlet-Name", "Damaged"}, {"MIDlet-1", "D, , d.Main"}})},
                                                   {"d/Main.class", "STORED-CLASS-BYTES", true}});
  disc.write("Data/Java/Data/F004/F004.jar", jar_maker::withWrongCrc(damaged, "STORED-CLASS"));
  openWithItems({{1, 4}});
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  const QString words =
      QString::fromUtf8("<img src=\"file:///usr/share/pixmaps/debian-logo.png\">CT · <b>BOLD</b>␛[2J · 1.0 · %1 байт").arg(marked.size());
  ASSERT_TRUE(QTest::qWaitFor([&] { return says(words); }, 10000)) << (factsLine() ? factsLine()->caption().toStdString() : "none");
  EXPECT_EQ(factsLine()->textFormat(), Qt::PlainText);
  // The manifest's ESC is a visible sign, on the line and to a screen reader.
  EXPECT_FALSE(factsLine()->accessibleName().contains(QChar(0x1B))) << factsLine()->accessibleName().toStdString();
  EXPECT_FALSE(factsLine()->hint().contains(QChar(0x1B)));
  EXPECT_EQ(qt_fixture::shownToolTip(factsLine()), factsLine()->hint()) << "the tool-tip shows the manifest's words, not what they mark up";

  key(Qt::Key_Down);
  EXPECT_TRUE(QTest::qWaitFor([&] { return says(QString::fromUtf8("⚠ JAR повреждён: не сходится контрольная сумма")); }, 10000))
      << (factsLine() ? factsLine()->caption().toStdString() : "none");
}

// A JAR that is a link leading off the disc is never read: the line says why nothing is.
TEST_F(JavaWindow, AJarLeadingOffTheDiscIsSaidSo) {
  testing_disc::TempDisc elsewhere;
  const testing_fifo::FifoWatch fifo(elsewhere.root() / "Game.jar");
  disc.makeFolder("Data/Java/Data/F003");
  std::filesystem::create_symlink(elsewhere.root() / "Game.jar", disc.root() / "Data/Java/Data/F003/Game.jar");
  openWithItems({{1, 3}});
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  ASSERT_TRUE(QTest::qWaitFor([&] { return says(QString::fromUtf8("⚠ JAR вне диска")); }, 10000))
      << (factsLine() ? factsLine()->caption().toStdString() : "none");
  EXPECT_EQ(factsLine()->hint(), QString::fromUtf8("Файл «Game.jar» — ссылка за пределы диска: он не читается"));
  EXPECT_FALSE(fifo.opened());
}

// The first item's suite is read once the window's first frame is drawn, never before it: the
// start carries neither its reading nor the libraries it is read with.
TEST_F(JavaWindow, TheFirstItemsSuiteIsReadAfterTheFirstFrame) {
  makeUnshownWindow();
  struct FirstFrame : QObject {
    explicit FirstFrame(testing_disc::LatchDisc& disc) : disc_(disc) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint && suiteReadsBefore < 0) {
        // Time enough for a read asked before the frame to have reached the disc.
        QThread::msleep(200);
        suiteReadsBefore = disc_.opens("F001/F001.ja");
      }
      return false;
    }
    testing_disc::LatchDisc& disc_;
    int suiteReadsBefore = -1;
  } firstFrame(*latch);
  form_->installEventFilter(&firstFrame);
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return firstFrame.suiteReadsBefore >= 0; }, 10000));
  EXPECT_EQ(firstFrame.suiteReadsBefore, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return factsLine() && factsLine()->isVisible(); }, 10000)) << "and it is read after it";
  form_->removeEventFilter(&firstFrame);
}

// A frame drawn before the window is first activated (and so before its catalogue is loaded)
// reads no suite: there is no item yet. The first activation, queued as the window is shown and
// run before its first frame on the platforms at hand, is held back until the frame is drawn.
TEST_F(JavaWindow, AFrameBeforeTheCatalogueReadsNoSuite) {
  makeUnshownWindow();
  struct HoldActivation : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted = true;
      if (event->type() == QEvent::MetaCall) return !painted;  // the queued first activation; what the frame queues passes
      return event->type() == QEvent::ActivationChange;
    }
    bool painted = false;
  } hold;
  form_->installEventFilter(&hold);
  form_->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return hold.painted; }, 10000));
  QTest::qWait(300);
  EXPECT_EQ(latch->opens("Data/Java"), 0);
  EXPECT_FALSE(factsLine());
  form_->removeEventFilter(&hold);
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  QEvent activation(QEvent::ActivationChange);
  QCoreApplication::sendEvent(form_.get(), &activation);
  EXPECT_TRUE(QTest::qWaitFor([&] { return factsLine() && factsLine()->isVisible(); }, 10000)) << "the first item's, once it is there";
}

TEST_F(JavaWindow, OtherCategoriesLookAsBefore) {
  openWithItems({{1, 1}, {4, 2}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return factsLine() && factsLine()->isVisible(); }, 10000));
  form().MenuMouseDown(2);  // the melodies
  key(Qt::Key_Down);
  QTest::qWait(100);
  EXPECT_FALSE(factsLine()->isVisible());
  EXPECT_FALSE(form_->findChild<QLabel*>("JavaIcon")->isVisible());
  EXPECT_TRUE(label("LabelAbout")->accessibleDescription().isEmpty());
}

// The item's note and the Java line are both read where they are: the note stands above the line,
// whichever came first, and goes back down once the line is gone.
TEST_F(JavaWindow, TheItemsNoteHidesNotTheJavaLine) {
  openWithItems({{1, 3}});
  const auto note = [&] { return form_->findChild<controls::TextLabel*>("ItemNote"); };
  const auto noteShown = [&] { return note() && note()->isVisible(); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return factsLine() && factsLine()->isVisible(); }, 10000));
  key(Qt::Key_F4);  // the folder holds no text: the note says so
  ASSERT_TRUE(QTest::qWaitFor(noteShown, 10000));
  EXPECT_FALSE(note()->geometry().intersects(factsLine()->geometry()));
  EXPECT_FALSE(note()->geometry().intersects(form_->findChild<QLabel*>("JavaIcon")->geometry()));

  key(Qt::Key_Down);
  key(Qt::Key_Down);  // no suite: no line
  key(Qt::Key_F4);
  ASSERT_TRUE(QTest::qWaitFor(noteShown, 10000));
  QTest::qWait(100);
  ASSERT_FALSE(factsLine()->isVisible());
  EXPECT_GT(note()->geometry().bottom(), factsLine()->geometry().top()) << "without the line, the note keeps its own place";
}

}  // namespace
