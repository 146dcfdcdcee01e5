// The full-size screenshot: the cursor over the thumbnail and the modal viewer.
#include <QAccessible>
#include <QApplication>
#include <QTimer>

#include <functional>

#include "main_window/screenshot_window.h"
#include "window_fixture.h"

namespace {

using window_fixture::LivingWindow;

// What the closing timer saw of the modal viewer; opened stays false when no modal dialog became
// active during the call.
struct Viewer {
  bool opened = false;
  QString title;
  QPoint at;
  QSize size;
  QWidget* instance = nullptr;
  bool mainBlocked = false;
  QAccessible::Role role = QAccessible::NoRole;  // as a screen reader reads the viewer
  QString accessibleName, pictureName;
};

class Screenshot : public LivingWindow {
 protected:
  // Clicks the thumbnail; whatever modal viewer opens is looked at and closed from a timer.
  Viewer clickThumbnail() {
    return openViewer([this] {
      QTest::mouseMove(imageShot(), QPoint(50, 50));
      QTest::mouseClick(imageShot(), Qt::LeftButton, {}, QPoint(50, 50));
    });
  }
  // The 20 ms timer starts before how() and fires while the modal viewer runs; it records the
  // viewer, tries a click on the main window and closes it, which lets how() return. When nothing
  // modal opens, how() returns and the timer dies with seen unchanged.
  Viewer openViewer(const std::function<void()>& how) {
    Viewer seen;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* viewer = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!viewer || !viewer->isVisible()) return;
      if (!viewer->isActiveWindow()) return;  // not yet activated: the picture is not loaded yet
      // mainBlocked starts false and is set by the click below.
      seen = {true, viewer->windowTitle(), viewer->pos(), viewer->size(), viewer, false};
      QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(viewer);
      seen.role = dialog->role();
      seen.accessibleName = dialog->text(QAccessible::Name);
      seen.pictureName = QAccessible::queryAccessibleInterface(viewer->findChild<QWidget*>("Image1"))->text(QAccessible::Name);
      const int before = form().SelectedLine;
      // Through the window system, as a person's click comes: the main window takes no input.
      QTest::mouseClick(form().windowHandle(), Qt::LeftButton, {}, line(3)->mapTo(&form(), QPoint(3, 3)));
      seen.mainBlocked = form().SelectedLine == before;
      viewer->close();
      closer.stop();
    });
    closer.start();
    how();
    return seen;
  }
  // A move to a new place each time: a move to where the mouse already is raises nothing.
  Qt::CursorShape cursorAfterMove() {
    // moves_ runs 1 to 49 and back to 0, so x goes 21, 22 up to 69, then 20, never the point of
    // the move before.
    moves_ = (moves_ + 1) % 50;
    QTest::mouseMove(imageShot(), QPoint(20 + moves_, 40));
    return imageShot()->cursor().shape();
  }
  int moves_ = 0;
};

TEST_F(Screenshot, CursorShowsWhereAFullSizePictureExists) {
  disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({80, 60}));
  disc.write("Data/Java/Data/F001/foto.jpg", window_fixture::jpeg({320, 240}));
  disc.write("Data/Java/Data/F002/pic1.jpg", window_fixture::jpeg({80, 60}));
  openWithItems({{1, 2}});
  // Item 1 has foto.jpg beside its thumbnail, so the cursor offers a click; item 2 has only the
  // thumbnail, so it shows an arrow and a click opens nothing.
  EXPECT_EQ(cursorAfterMove(), Qt::PointingHandCursor);
  QTest::mouseClick(line(2), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(cursorAfterMove(), Qt::ArrowCursor);
  EXPECT_FALSE(clickThumbnail().opened);
}

// F3 does what a click on the thumbnail does, and nothing where the thumbnail does not show;
// Alt+Home opens the publisher's site as the link does.
TEST_F(Screenshot, KeysForTheScreenshotAndThePublisher) {
  disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({80, 60}));
  disc.write("Data/Java/Data/F001/foto.jpg", window_fixture::jpeg({320, 240}));
  disc.write("Data/Java/Data/F002/foto.jpg", window_fixture::jpeg({320, 240}));
  openWithItems({{1, 2}});
  auto backToTheWindow = [this] {
    form().activateWindow();  // as the window system does when a modal window closes
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
  };
  const Viewer byClick = clickThumbnail();
  backToTheWindow();
  const Viewer byKey = openViewer([this] { key(Qt::Key_F3); });
  backToTheWindow();
  EXPECT_TRUE(byKey.opened);
  EXPECT_EQ(byKey.size, byClick.size);
  key(Qt::Key_Down);  // item 2: a screenshot, but no thumbnail to click
  EXPECT_FALSE(imageShot()->isVisible());
  // F3 with the thumbnail hidden opens no viewer, though item 2 has a foto.jpg.
  EXPECT_FALSE(openViewer([this] { key(Qt::Key_F3); }).opened);
  key(Qt::Key_Home, Qt::AltModifier);
  EXPECT_EQ(qt_fixture::recorded().addresses.size(), 1);
}

TEST_F(Screenshot, MelodiesAndManualsLookInTheItemsOwnFolder) {
  disc.write("Data/MIDI/classical midis/F001/foto.jpg", window_fixture::jpeg({100, 100}));
  disc.write("Data/MIDI/Folk MIDI/F001/foto.jpg", window_fixture::jpeg({100, 100}));
  disc.write("Data/Manual/F001/Resize of foto.jpg", window_fixture::jpeg({50, 70}));
  disc.write("Data/Manual/F001/foto.jpg", window_fixture::jpeg({200, 280}));
  openWithItems({{4, 1}, {5, 1}, {12, 1}});
  // For categories 4, 5 and 12 the full picture is foto.jpg in the item's own folder under that
  // category's content folder, computed at the next cursor move after the list reloads.
  for (const auto& [category, expected] : std::vector<std::pair<int, std::string>>{
           {4, ".\\Data\\MIDI\\classical midis\\F001\\foto.jpg"},
           {5, ".\\Data\\MIDI\\Folk MIDI\\F001\\foto.jpg"},
           {12, ".\\Data\\Manual\\F001\\foto.jpg"}}) {
    form().CurrentCategory = category;
    form().ReloadList();
    EXPECT_EQ(cursorAfterMove(), Qt::PointingHandCursor) << category;
    EXPECT_EQ(form().ScreenshotFile, expected);
  }
}

TEST_F(Screenshot, EachClickOpensANewModalViewerThatReadsTheFileAnew) {
  disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({80, 60}));
  disc.write("Data/Java/Data/F001/foto.jpg", window_fixture::jpeg({320, 240}));
  openWithItems({{1, 3}});
  QTest::mouseClick(line(1), Qt::LeftButton, {}, QPoint(3, 3));
  const Viewer first = clickThumbnail();
  ASSERT_TRUE(first.opened);
  EXPECT_EQ(first.title, "Screenshot");
  EXPECT_EQ(first.role, QAccessible::Dialog);
  EXPECT_EQ(first.accessibleName, "Screenshot");
  EXPECT_EQ(first.pictureName, QString::fromUtf8("Снимок экрана: Item 001"));
  // The viewer sits at the top-left corner and takes the picture's own size, 320 by 240.
  EXPECT_EQ(first.at, QPoint(0, 0));
  EXPECT_EQ(first.size, QSize(320, 240));
  EXPECT_TRUE(first.mainBlocked);
  EXPECT_EQ(form().Form2, nullptr);  // a closed viewer is gone at once
  EXPECT_EQ(form().SelectedLine, 1);  // and the main window is as it was
  EXPECT_EQ(markedLine(), 1);

  // The file is rewritten at 400 by 300 without reopening the window; the second viewer's size
  // shows the file is read again on each click.
  disc.write("Data/Java/Data/F001/foto.jpg", window_fixture::jpeg({400, 300}));
  const Viewer second = clickThumbnail();
  ASSERT_TRUE(second.opened);
  EXPECT_EQ(second.size, QSize(400, 300));
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
}

TEST_F(Screenshot, TheChosenItemAfterTheListScrolledAway) {
  // Forty items with thumbnails, and a full picture only for item 3, at 150 by 100, so the
  // viewer's size tells which item it showed.
  for (int i = 1; i <= 40; ++i) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "Data/Java/Data/F%03d/", i);
    disc.write(std::string(folder) + "pic1.jpg", window_fixture::jpeg({80, 60}));
  }
  disc.write("Data/Java/Data/F003/foto.jpg", window_fixture::jpeg({150, 100}));
  openWithItems({{1, 40}});
  QTest::mouseClick(line(3), Qt::LeftButton, {}, QPoint(3, 3));
  // Ten Ctrl+Down presses scroll the list until no shown line is marked; the thumbnail must still
  // open item 3's picture.
  for (int i = 0; i < 10; ++i) QTest::keyClick(form().windowHandle(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(markedLine(), 0);
  const Viewer viewer = clickThumbnail();
  EXPECT_TRUE(viewer.opened);
  EXPECT_EQ(viewer.size, QSize(150, 100));
}

TEST_F(Screenshot, SwitchingTabsChangesThePathOnlyAtTheNextMove) {
  disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({80, 60}));
  openWithItems({{1, 1}, {2, 1}});
  // The first move computes ScreenshotFile; reloading on category 6 keeps it until
  // ImageShotMouseMove computes it again.
  cursorAfterMove();
  EXPECT_EQ(form().ScreenshotFile, ".\\Data\\Java\\Data\\F001\\foto.jpg");
  form().CurrentCategory = 6;
  form().ReloadList();
  EXPECT_EQ(form().ScreenshotFile, ".\\Data\\Java\\Data\\F001\\foto.jpg");
  form().ImageShotMouseMove();
  // Category 6 has no item in this window, so the folder part is empty and the prefix's backslash
  // meets the one before foto.jpg.
  EXPECT_EQ(form().ScreenshotFile, ".\\Data\\Soft\\\\foto.jpg");
}

// One failing picture: a name for the trace, the bytes written as foto.jpg, and text the single
// recorded error must contain.
struct BadPicture {
  const char* name;
  std::string bytes;
  const char* says;
};

TEST_F(Screenshot, BrokenAndOversizedPicturesAreReportedAndTheViewerStays) {
  std::string bomb = window_fixture::jpeg({16, 16});
  // Finds the first 0xFF 0xC0 marker of the 16-by-16 JPEG; in that frame header the two-byte
  // height and width, at offsets 5 and 7 from the marker, both become 0xFFDC, which is 65500, so
  // the file declares a picture far larger than its bytes.
  for (size_t i = 0; i + 8 < bomb.size(); ++i) {
    if (static_cast<unsigned char>(bomb[i]) == 0xFF && static_cast<unsigned char>(bomb[i + 1]) == 0xC0) {
      bomb[i + 5] = bomb[i + 7] = '\xFF';
      bomb[i + 6] = bomb[i + 8] = '\xDC';
      break;
    }
  }
  const BadPicture cases[] = {{"damaged", "not a picture", "foto.jpg"},
                              {"oversized", bomb, "65500"}};
  for (const BadPicture& c : cases) {
    SCOPED_TRACE(c.name);
    disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({80, 60}));
    disc.write("Data/Java/Data/F001/foto.jpg", c.bytes);
    openWithItems({{1, 1}});
    const Viewer viewer = clickThumbnail();
    EXPECT_TRUE(viewer.opened);
    EXPECT_EQ(viewer.size, QSize(176, 192));  // open, without a picture
    // Exactly one error per case, and its text names either the file or the oversized dimension.
    ASSERT_EQ(qt_fixture::recorded().errors.size(), 1);
    EXPECT_TRUE(qt_fixture::recorded().errors[0].contains(c.says)) << qt_fixture::recorded().errors[0].toStdString();
  }
}

}  // namespace
