// The details pane and the first activation, on small generated discs.
#include <QScrollBar>

#include "catalog/content_paths.h"
#include "catalog/record.h"
#include "window_fixture.h"

namespace {

using window_fixture::LivingWindow;

class ItemDetails : public LivingWindow {
 protected:
  bool noteShown() const { return label("LabelPodScreenwotom")->isVisible(); }
};

TEST_F(ItemDetails, ThumbnailPathPerCategory) {
  const char* expected[] = {
      "",
      ".\\Data\\Java\\Data\\F001\\pic1.jpg",
      ".\\Data\\Java\\Data\\F001\\pic1.jpg",
      ".\\Data\\F001\\Resize of foto.jpg",
      ".\\Data\\MIDI\\classical midis\\F001\\foto.jpg",
      ".\\Data\\MIDI\\Folk MIDI\\F001\\foto.jpg",
      ".\\Data\\Soft\\F001\\Resize of foto.jpg",
      ".\\Data\\F001\\Resize of foto.jpg",
      ".\\Data\\Soft\\F001\\Resize of foto.jpg",
      ".\\Data\\F001\\Resize of foto.jpg",
      ".\\Data\\Soft\\F001\\Resize of foto.jpg",
      ".\\Data\\F001\\Resize of foto.jpg",
      ".\\Data\\Manual\\F001\\Resize of foto.jpg",
      ".\\Data\\F001\\Resize of foto.jpg",
      ".\\Data\\Soft\\F001\\Resize of foto.jpg",
      ".\\Data\\F001\\Resize of foto.jpg",
      ".\\Data\\Soft\\F001\\Resize of foto.jpg",
      ".\\Data\\Soft\\F001\\Resize of foto.jpg",
      ".\\Data\\F001\\Resize of foto.jpg",
      ".\\Data\\Soft\\F001\\Resize of foto.jpg",
  };
  std::map<int, int> all;
  for (int c = 1; c <= 19; ++c) all[c] = 1;
  openWithItems(all);
  for (int c = 1; c <= 19; ++c) {
    form().CurrentCategory = c;
    form().ReloadList();
    EXPECT_EQ(form().LastThumbnailPath, expected[c]) << c;
    // No such file on this disc: the note, except in Categories 12 and 13.
    EXPECT_FALSE(imageShot()->isVisible()) << c;
    EXPECT_EQ(noteShown(), c != 12 && c != 13) << c;
    const bool midi = c == 4 || c == 5;
    EXPECT_EQ(description(), midi ? QString("Melodies") : QString("About 001")) << c;
    EXPECT_EQ(label("LabelAbout")->hint(), "About 001") << c;
    EXPECT_EQ(catalog::itemFolderPath(c, "F001") + (c <= 2 ? "\\pic1.jpg" : midi ? "\\foto.jpg" : "\\Resize of foto.jpg"),
              expected[c]);
  }
}

TEST_F(ItemDetails, ThumbnailShownAndNotReadAgainForTheSameItem) {
  disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({120, 90}));
  disc.write("Data/Java/Data/F003/pic1.jpg", window_fixture::jpeg({60, 40}));
  openWithItems({{1, 3}});
  EXPECT_TRUE(imageShot()->isVisible());
  EXPECT_FALSE(noteShown());
  EXPECT_EQ(imageShot()->pictureSize(), QSize(120, 90));

  // Gone from the disc: choosing the same item again reads nothing, so nothing changes.
  std::filesystem::remove(disc.root() / "Data/Java/Data/F001/pic1.jpg");
  QTest::mouseClick(line(1), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(imageShot()->isVisible());
  EXPECT_EQ(imageShot()->pictureSize(), QSize(120, 90));

  QTest::mouseClick(line(2), Qt::LeftButton, {}, QPoint(3, 3));  // no thumbnail
  EXPECT_FALSE(imageShot()->isVisible());
  EXPECT_TRUE(noteShown());
  QTest::mouseClick(line(3), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(imageShot()->isVisible());
  EXPECT_EQ(imageShot()->pictureSize(), QSize(60, 40));
  QTest::mouseClick(line(1), Qt::LeftButton, {}, QPoint(3, 3));  // now it is looked for again
  EXPECT_FALSE(imageShot()->isVisible());
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
}

TEST_F(ItemDetails, LargeThumbnailIsFittedIntoThePane) {
  disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({1600, 1200}));
  openWithItems({{1, 1}});
  EXPECT_EQ(imageShot()->shownRect(), QRect(1, 0, 289, 217));
  EXPECT_EQ(imageShot()->shownImage().size(), QSize(289, 217));
}

TEST_F(ItemDetails, BrokenThumbnailIsReportedAndTheChoiceCompletes) {
  disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({50, 50}));
  disc.write("Data/Java/Data/F002/pic1.jpg", "this is no picture");
  openWithItems({{1, 3}});
  ASSERT_TRUE(imageShot()->isVisible());
  QTest::mouseClick(line(2), Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_EQ(qt_fixture::recorded().errors.size(), 1);
  EXPECT_TRUE(qt_fixture::recorded().errors[0].contains("pic1.jpg")) << qt_fixture::recorded().errors[0].toStdString();
  EXPECT_FALSE(imageShot()->isVisible());  // never the previous item's picture
  EXPECT_TRUE(noteShown());
  EXPECT_EQ(description(), "About 002");
  EXPECT_EQ(markedLine(), 2);
  QTest::mouseClick(line(2), Qt::LeftButton, {}, QPoint(3, 3));  // the same path: not tried again
  EXPECT_EQ(qt_fixture::recorded().errors.size(), 1);
}

TEST_F(ItemDetails, ItemsSharingAFolderKeepThePicture) {
  disc.write("Data/Java/Data/Same/pic1.jpg", window_fixture::jpeg({40, 40}));
  open({{"dbjava.mob", "1@A@Same@first\r\n1@B@Same@second\r\n"}});
  QTest::mouseClick(line(2), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(imageShot()->isVisible());
  EXPECT_EQ(description(), "second");
  EXPECT_EQ(label("LabelAbout")->hint(), "second");
}

TEST_F(ItemDetails, LongDescriptionScrolls) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "Long description text. ";
  open({{"dbsoft.mob", "1@A@F@" + text + "\r\n1@B@G@short\r\n"}});
  auto* bar = form().findChild<QScrollBar*>("bsSkinScrollBar2");
  EXPECT_TRUE(bar->isVisible());
  EXPECT_GT(bar->maximum(), 0);
  QTest::mouseClick(line(2), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(ItemDetails, FirstActivationPutsTheFirstState) {
  openWithItems({{1, 5}});
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(label(QString("Menu%1").arg(k).toLatin1())->caption(), QString("Caption %1").arg(6 * k - 5));
  }
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(label(QString("ppunkt%1").arg(k).toLatin1())->caption(), QString("Caption %1").arg(k + 1));
  for (int k = 2; k <= 4; ++k) {
    const auto* before = label(QString("ppunkt%1").arg(k - 1).toLatin1());
    EXPECT_EQ(label(QString("ppunkt%1").arg(k).toLatin1())->x(), before->x() + before->width() + 20);
  }
  QWidget* grid = form().findChild<QWidget*>("bsSkinStringGrid1");
  EXPECT_EQ(grid->width(), 0);
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_EQ(form().CurrentSection, 1);
  EXPECT_EQ(form().CurrentCategory, 1);
  EXPECT_EQ(line(1)->cursor().shape(), Qt::PointingHandCursor);

  // Later activations change nothing.
  key(Qt::Key_Down);
  form().activateWindow();
  QEvent change(QEvent::ActivationChange);
  QCoreApplication::sendEvent(&form(), &change);
  EXPECT_EQ(form().grid().Row(), 1);
  EXPECT_EQ(markedLine(), 2);
}

TEST_F(ItemDetails, MissingMenuFileLeavesTheLayoutState) {
  open({{"dbsoft.mob", window_fixture::catalogueLines({{1, 5}})}, {"Menu.mob", "<none>"}});
  EXPECT_EQ(qt_fixture::recorded().errors, QStringList{"File not found"});
  EXPECT_EQ(label("Menu1")->caption(), "Menu1");
  EXPECT_EQ(label("ppunkt2")->caption(), "ppunkt2");
  for (int n = 1; n <= 25; ++n) EXPECT_EQ(line(n)->caption(), "Label1");
  EXPECT_EQ(form().findChild<QWidget*>("bsSkinStringGrid1")->width(), 6);
  EXPECT_EQ(form().catalogue().LineCount(), 5u);
  EXPECT_EQ(form().catalogue().ItemCount(1), 0);
}

}  // namespace
