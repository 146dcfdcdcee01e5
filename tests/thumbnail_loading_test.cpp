// The thumbnail off the window thread: the order rules, driven through a disc whose reads the
// test holds and lets go.
#include <QApplication>
#include <QTimer>

#include <functional>

#include "controls/error_box.h"
#include "main_window/screenshot_window.h"
#include "window_fixture.h"

namespace {

using window_fixture::LivingWindow;

// Item n's thumbnail: a picture of its own size.
QSize sizeOf(int item) { return {40 + 10 * item, 30 + 5 * item}; }

std::string folderOf(int item) {
  char folder[8];
  std::snprintf(folder, sizeof folder, "F%03d", item);
  return folder;
}

// Notes each viewer once it is active (its picture shown), then closes it.
struct ViewerCloser {
  ViewerCloser() {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* viewer = qobject_cast<main_window::TForm2*>(QApplication::activeModalWidget());
      if (!viewer || !viewer->isActiveWindow()) return;
      viewers.insert(viewer);
      size = viewer->size();
      viewer->close();
    });
    timer.start();
  }
  QTimer timer;
  std::set<QWidget*> viewers;
  QSize size;
};

class ThumbnailLoading : public LivingWindow {
 protected:
  std::chrono::milliseconds quickDiscWait() const override { return main_window::TForm1::kSameFrame; }
  // Category 1 with `count` items, each with its thumbnail; `broken` ones hold no picture.
  void openWithThumbnails(int count, std::set<int> broken = {}) {
    for (int i = 1; i <= count; ++i) {
      disc.write("Data/Java/Data/" + folderOf(i) + "/pic1.jpg",
                 broken.count(i) ? std::string("this is no picture") : window_fixture::jpeg(sizeOf(i)));
    }
    openWithItems({{1, count}});
  }
  bool shows(int item) const { return imageShot()->isVisible() && imageShot()->pictureSize() == sizeOf(item); }
  bool paneEmpty() const { return !imageShot()->isVisible() && !label("LabelPodScreenwotom")->isVisible(); }
  void click(int n) { QTest::mouseClick(line(n), Qt::LeftButton, {}, QPoint(3, 3)); }
};

TEST_F(ThumbnailLoading, TheNewestChoiceWinsAndPassedItemsShowNothing) {
  openWithThumbnails(5);
  ASSERT_TRUE(shows(1));
  latch->hold(folderOf(2));
  latch->hold(folderOf(3));
  click(2);
  click(3);
  // The list, the mark and the description moved at once; the pane waits for the picture.
  EXPECT_EQ(markedLine(), 3);
  EXPECT_EQ(description(), "About 003");
  EXPECT_TRUE(form().thumbnailAwaited());
  ASSERT_TRUE(latch->waitUntilHeld(folderOf(3)));

  latch->release(folderOf(2));  // the passed item's read ends first
  QTest::qWait(80);
  EXPECT_FALSE(shows(2));
  EXPECT_TRUE(paneEmpty());  // the first item's picture is gone by now, beside the third's title
  latch->release(folderOf(3));
  EXPECT_TRUE(QTest::qWaitFor([&] { return shows(3); }));
  EXPECT_FALSE(form().thumbnailAwaited());
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
}

// Quick reads: every step shows its own picture, and the pane is never emptied on the way.
TEST_F(ThumbnailLoading, APictureThatComesQuicklyLeavesNoEmptyPane) {
  openWithThumbnails(12);
  struct CountHides : QObject {
    int hides = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      hides += event->type() == QEvent::Hide;
      return false;
    }
  } counter;
  imageShot()->installEventFilter(&counter);
  for (int item = 2; item <= 12; ++item) {
    key(Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(item); })) << item;
  }
  EXPECT_EQ(counter.hides, 0);
}

TEST_F(ThumbnailLoading, ABrokenThumbnailIsReportedOnlyWhileItsItemIsChosen) {
  openWithThumbnails(4, {2, 3});
  latch->hold(folderOf(2));
  click(2);
  click(4);  // passed before its read ended
  EXPECT_TRUE(shows(4));
  latch->release(folderOf(2));
  QTest::qWait(100);
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());

  // The chosen one: reported once its read ends, after the choice is complete.
  latch->hold(folderOf(3));
  click(3);
  EXPECT_EQ(markedLine(), 3);
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
  int markedAtTheBox = 0;
  QString descriptionAtTheBox;
  struct Look : controls::ErrorReporter {
    std::function<void()> look;
    void report(const QString& message) override {
      qt_fixture::recorded().errors << message;
      look();
    }
  };
  auto reporter = std::make_unique<Look>();
  reporter->look = [&] {
    markedAtTheBox = markedLine();
    descriptionAtTheBox = description();
  };
  controls::setErrorReporter(std::move(reporter));
  latch->release(folderOf(3));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !qt_fixture::recorded().errors.isEmpty(); }));
  QTest::qWait(50);
  qt_fixture::installRecorders();
  ASSERT_EQ(qt_fixture::recorded().errors.size(), 1);
  EXPECT_TRUE(qt_fixture::recorded().errors[0].contains("F003")) << qt_fixture::recorded().errors[0].toStdString();
  EXPECT_EQ(markedAtTheBox, 3);
  EXPECT_EQ(descriptionAtTheBox, "About 003");
  EXPECT_TRUE(label("LabelPodScreenwotom")->isVisible());  // as an item without a thumbnail
}

TEST_F(ThumbnailLoading, TheLinesAroundARestingChoiceAreReadAhead) {
  openWithThumbnails(8);
  click(3);
  // At rest: the lines around it are read, and then a step reads nothing.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return latch->opens(folderOf(4)) == 1 && latch->opens(folderOf(2)) == 1 && latch->opens(folderOf(7)) == 1;
  }));
  QTest::qWait(50);
  EXPECT_EQ(latch->opens(folderOf(8)), 0);  // beyond the budget of lines
  latch->hold("Data");
  key(Qt::Key_Down);
  EXPECT_TRUE(shows(4));
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  EXPECT_TRUE(shows(2));
  EXPECT_FALSE(form().thumbnailAwaited());
}

TEST_F(ThumbnailLoading, RestingOnTheLineBeforeTheLastReadsTheLastAhead) {
  openWithThumbnails(5);
  click(4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return latch->opens(folderOf(5)) == 1 && latch->opens(folderOf(3)) == 1; }));
}

// The viewer's picture is read off the window thread: the busy cursor meanwhile, one viewer for
// however many clicks, opened at the picture's size once it is ready.
TEST_F(ThumbnailLoading, TheViewerOpensOnceItsPictureIsReady) {
  disc.write("Data/Java/Data/F001/foto.jpg", window_fixture::jpeg({300, 200}));
  openWithThumbnails(1);
  latch->hold("foto.jpg");
  QTest::mouseClick(imageShot(), Qt::LeftButton, {}, QPoint(50, 50));
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  QTest::mouseClick(imageShot(), Qt::LeftButton, {}, QPoint(50, 50));  // opens nothing more

  ViewerCloser closer;
  latch->release("foto.jpg");
  QTest::qWait(400);
  EXPECT_EQ(closer.viewers.size(), 1u);
  EXPECT_EQ(closer.size, QSize(300, 200));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(latch->opens("foto.jpg"), 1);
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
}

// The file is there when the thumbnail is clicked and gone when the viewer's read reaches it.
TEST_F(ThumbnailLoading, APictureThatVanishesBeforeItIsReadOpensAnEmptyViewer) {
  disc.write("Data/Java/Data/F001/foto.jpg", window_fixture::jpeg({300, 200}));
  openWithThumbnails(1);
  latch->hold("foto.jpg");
  QTest::mouseClick(imageShot(), Qt::LeftButton, {}, QPoint(50, 50));
  ASSERT_TRUE(latch->waitUntilHeld("foto.jpg"));
  std::filesystem::remove(disc.root() / "Data/Java/Data/F001/foto.jpg");
  ViewerCloser closer;
  latch->release("foto.jpg");
  EXPECT_TRUE(QTest::qWaitFor([&] { return closer.size.isValid(); }));
  EXPECT_EQ(closer.size, QSize(176, 192));  // open, without a picture
  ASSERT_EQ(qt_fixture::recorded().errors.size(), 1);
  EXPECT_TRUE(qt_fixture::recorded().errors[0].contains("foto.jpg")) << qt_fixture::recorded().errors[0].toStdString();
}

}  // namespace
