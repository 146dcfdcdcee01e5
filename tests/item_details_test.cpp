// The details pane and the first activation, on small generated discs.
#include <QScrollBar>

#include <functional>

#include "catalog/content_paths.h"
#include "catalog/record.h"
#include "controls/error_box.h"
#include "window_fixture.h"

namespace {

using window_fixture::LivingWindow;

// Adds noteShown to the LivingWindow fixture; the tests read the visibility of LabelPodScreenwotom
// as the note shown when an item has no picture.
class ItemDetails : public LivingWindow {
 protected:
  bool noteShown() const { return label("LabelPodScreenwotom")->isVisible(); }
};

TEST_F(ItemDetails, ThumbnailPathPerCategory) {
  // Indexed by category, 1 to 19; entry 0 is unused, so expected[c] lines up with c.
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
  // One item in each category, so the shown item is always F001.
  for (int c = 1; c <= 19; ++c) all[c] = 1;
  openWithItems(all);
  for (int c = 1; c <= 19; ++c) {
    form().CurrentCategory = c;
    // The list is reloaded after the category changes, so that the thumbnail path is worked out
    // anew for category c.
    form().ReloadList();
    EXPECT_EQ(form().LastThumbnailPath, expected[c]) << c;
    // No such file on this disc: the note, except in Categories 12 and 13.
    EXPECT_FALSE(imageShot()->isVisible()) << c;
    EXPECT_EQ(noteShown(), c != 12 && c != 13) << c;
    const bool midi = c == 4 || c == 5;
    // Categories 4 and 5 show "Melodies" in the pane, but the LabelAbout hint still holds the
    // item's own text.
    EXPECT_EQ(description(), midi ? QString("Melodies") : QString("About 001")) << c;
    EXPECT_EQ(label("LabelAbout")->hint(), "About 001") << c;
    // Rebuilds the table from itemFolderPath and the file each kind uses. For c = 4 this is
    // itemFolderPath(4, "F001") + "\\foto.jpg", which must equal ".\\Data\\MIDI\\classical
    // midis\\F001\\foto.jpg".
    EXPECT_EQ(catalog::itemFolderPath(c, "F001") + (c <= 2 ? "\\pic1.jpg" : midi ? "\\foto.jpg" : "\\Resize of foto.jpg"),
              expected[c]);
  }
}

TEST_F(ItemDetails, ThumbnailShownAndNotReadAgainForTheSameItem) {
  disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({120, 90}));
  disc.write("Data/Java/Data/F003/pic1.jpg", window_fixture::jpeg({60, 40}));
  // Category 1 with three items; only F001 and F003 have a picture, and F001 is shown on opening.
  openWithItems({{1, 3}});
  EXPECT_TRUE(imageShot()->isVisible());
  EXPECT_FALSE(noteShown());
  EXPECT_EQ(imageShot()->pictureSize(), QSize(120, 90));

  // Gone from the disc: choosing the same item again reads nothing, so nothing changes.
  std::filesystem::remove(disc.root() / "Data/Java/Data/F001/pic1.jpg");
  // The file is deleted, yet the picture stays, because the path matches the one last read.
  QTest::mouseClick(line(1), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(imageShot()->isVisible());
  EXPECT_EQ(imageShot()->pictureSize(), QSize(120, 90));

  // F002 has no file: the picture is hidden and the note is shown.
  QTest::mouseClick(line(2), Qt::LeftButton, {}, QPoint(3, 3));  // no thumbnail
  EXPECT_FALSE(imageShot()->isVisible());
  EXPECT_TRUE(noteShown());
  QTest::mouseClick(line(3), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(imageShot()->isVisible());
  EXPECT_EQ(imageShot()->pictureSize(), QSize(60, 40));
  // After F003 the remembered path differs, so F001 is read again and its missing file hides the
  // picture.
  QTest::mouseClick(line(1), Qt::LeftButton, {}, QPoint(3, 3));  // now it is looked for again
  EXPECT_FALSE(imageShot()->isVisible());
  // A missing thumbnail is not reported as an error.
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
}

TEST_F(ItemDetails, LargeThumbnailIsFittedIntoThePane) {
  disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({1600, 1200}));
  openWithItems({{1, 1}});
  // 1600 × 1200 scaled to 289 wide keeps 4:3: 1200 × 289 / 1600 = 216.75, rounded to 217, drawn at
  // x 1.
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
  // The report must name the file that failed to load.
  EXPECT_TRUE(qt_fixture::recorded().errors[0].contains("pic1.jpg")) << qt_fixture::recorded().errors[0].toStdString();
  EXPECT_FALSE(imageShot()->isVisible());  // never the previous item's picture
  EXPECT_TRUE(noteShown());
  EXPECT_EQ(description(), "About 002");
  EXPECT_EQ(markedLine(), 2);
  // Clicking the same item again repeats the failed path, so nothing is read and no second error
  // appears.
  QTest::mouseClick(line(2), Qt::LeftButton, {}, QPoint(3, 3));  // the same path: not tried again
  EXPECT_EQ(qt_fixture::recorded().errors.size(), 1);
}

// Looks at the window at the moment the error box would come up.
class WindowAtTheBox : public controls::ErrorReporter {
 public:
  // Records each message and then calls look_ before returning, so look_ sees the window as it
  // stands when the box would open.
  explicit WindowAtTheBox(std::function<void()> look) : look_(std::move(look)) {}
  void report(const QString& message) override {
    qt_fixture::recorded().errors << message;
    look_();
  }

 private:
  std::function<void()> look_;
};

TEST_F(ItemDetails, BrokenThumbnailIsReportedOnceTheChoiceIsComplete) {
  // F002 and F003 of category 1 and F001 of category 3 are broken.
  for (const char* broken : {"Data/Java/Data/F002/pic1.jpg", "Data/Java/Data/F003/pic1.jpg", "Data/F001/Resize of foto.jpg"}) {
    disc.write(broken, "this is no picture");
  }
  // 30 items in category 1 and 4 in category 3.
  openWithItems({{1, 30}, {3, 4}});
  struct Seen {
    int marked, row, category;
    QString description, fifthLine;
  };
  std::vector<Seen> seen;
  controls::setErrorReporter(std::make_unique<WindowAtTheBox>([&] {
    seen.push_back({markedLine(), form().grid().Row(), form().CurrentCategory, description(), line(5)->caption()});
  }));
  QTest::mouseClick(line(2), Qt::LeftButton, {}, QPoint(3, 3));  // a click
  key(Qt::Key_Down);                                              // a key
  // Clicking ppunkt4 switches to category 3, whose first item, F001, is broken.
  QTest::mouseClick(label("ppunkt4"), Qt::LeftButton, {}, QPoint(1, 3));  // a reload: category 3
  qt_fixture::installRecorders();

  ASSERT_EQ(seen.size(), 3u);  // once per failing file
  EXPECT_EQ(seen[0].marked, 2);
  EXPECT_EQ(seen[0].row, 1);
  EXPECT_EQ(seen[0].description, "About 002");
  EXPECT_EQ(seen[1].marked, 3);
  EXPECT_EQ(seen[1].row, 2);
  EXPECT_EQ(seen[1].description, "About 003");
  EXPECT_EQ(seen[2].category, 3);
  EXPECT_EQ(seen[2].marked, 1);
  EXPECT_EQ(seen[2].row, 0);
  // Category 3 has only four items, so the fifth line must already be blank when the report fires.
  EXPECT_EQ(seen[2].fifthLine, "");  // the new category's four titles are in place
}

TEST_F(ItemDetails, ItemsSharingAFolderKeepThePicture) {
  disc.write("Data/Java/Data/Same/pic1.jpg", window_fixture::jpeg({40, 40}));
  // Both items name the folder Same, so choosing the second keeps the picture and only the text
  // changes.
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
  // Sixty repeated sentences overflow the pane and show the bar; the short second item hides it.
  EXPECT_TRUE(bar->isVisible());
  EXPECT_GT(bar->maximum(), 0);
  QTest::mouseClick(line(2), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(ItemDetails, FirstActivationPutsTheFirstState) {
  openWithItems({{1, 5}});
  for (int k = 1; k <= 7; ++k) {
    // Menu k shows caption 6k − 5 (k = 1 gives 1, k = 2 gives 7, k = 7 gives 37), and tab k shows
    // caption k + 1.
    EXPECT_EQ(label(QString("Menu%1").arg(k).toLatin1())->caption(), QString("Caption %1").arg(6 * k - 5));
  }
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(label(QString("ppunkt%1").arg(k).toLatin1())->caption(), QString("Caption %1").arg(k + 1));
  for (int k = 2; k <= 4; ++k) {
    const auto* before = label(QString("ppunkt%1").arg(k - 1).toLatin1());
    // Each tab starts 20 pixels after the previous tab's right edge.
    EXPECT_EQ(label(QString("ppunkt%1").arg(k).toLatin1())->x(), before->x() + before->width() + 20);
  }
  QWidget* grid = form().findChild<QWidget*>("bsSkinStringGrid1");
  // After the first activation the grid is 0 wide; without it the grid stays 6 wide, as in
  // NoCatalogueFolderLeavesTheLayoutState.
  EXPECT_EQ(grid->width(), 0);
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_EQ(form().CurrentSection, 1);
  EXPECT_EQ(form().CurrentCategory, 1);
  EXPECT_EQ(line(1)->cursor().shape(), Qt::PointingHandCursor);

  // Later activations change nothing.
  key(Qt::Key_Down);
  form().activateWindow();
  QEvent change(QEvent::ActivationChange);
  // The ActivationChange event is sent directly so the handler runs again; the row stays 1 from
  // the key press, so the first state is not put again.
  QCoreApplication::sendEvent(&form(), &change);
  EXPECT_EQ(form().grid().Row(), 1);
  EXPECT_EQ(markedLine(), 2);
}

// A menu file of three lines: the missing captions are empty, and an empty tab caption still
// measures one space at the first activation (only a section gives a tab width 0).
TEST_F(ItemDetails, FirstActivationWithAShortMenuFile) {
  // Three menu lines: "Games" goes to Menu1, and "Java" and "Apps" go to ppunkt1 and ppunkt2, as
  // in the caption order above.
  open({{"dbsoft.mob", window_fixture::catalogueLines({{1, 5}, {8, 2}})},
        {"Menu.mob", "Games\r\nJava\r\nApps\r\n"},
        {"AboutManual.mob", "x\r\n"},
        {"AboutMIDI.mob", "y\r\n"}});
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
  // One space, measured with Menu2's font, is the width an empty menu caption gets.
  const int space = label("Menu2")->fontMetrics().horizontalAdvance(QLatin1Char(' '));
  EXPECT_EQ(label("Menu1")->caption(), "Games");
  for (const char* name : {"Menu2", "Menu7"}) {
    EXPECT_EQ(label(name)->caption(), "");
    EXPECT_EQ(label(name)->width(), space) << name;
  }
  EXPECT_EQ(label("ppunkt1")->caption(), "Java");
  EXPECT_EQ(label("ppunkt2")->caption(), "Apps");
  for (const char* name : {"ppunkt3", "ppunkt4"}) {
    EXPECT_EQ(label(name)->caption(), "");
    EXPECT_GT(label(name)->width(), 0) << name;
  }
  EXPECT_EQ(label("ppunkt4")->x(), label("ppunkt3")->x() + label("ppunkt3")->width() + 20);
  EXPECT_EQ(markedLine(), 1);

  // Section 3: every tab caption empty; tab 4, emptied once more after the placement, stays
  // out of reach.
  QTest::mousePress(label("Menu3"), Qt::LeftButton, {}, QPoint(1, 3));
  EXPECT_EQ(form().CurrentCategory, 8);
  for (const char* name : {"ppunkt2", "ppunkt3", "ppunkt4"}) EXPECT_EQ(label(name)->width(), 0) << name;
}

// Files that cannot be read are reported one by one, in the order of the files, over a window
// that shows everything else: every title read stays.
TEST_F(ItemDetails, UnreadableCatalogueFilesAreReportedAndTheRestIsShown) {
  QStringList seenWithTitles;
  struct LookingReporter : controls::ErrorReporter {
    std::function<void(const QString&)> look;
    void report(const QString& message) override { look(message); }
  };
  auto reporter = std::make_unique<LookingReporter>();
  reporter->look = [&](const QString& message) {
    qt_fixture::recorded().errors << message;
    seenWithTitles << message + " over " + line(1)->caption();
  };
  controls::setErrorReporter(std::move(reporter));
  // A folder at the file's path makes AboutMIDI.mob unreadable and gives the second report.
  disc.makeFolder("DB/AboutMIDI.mob");  // a folder where the file should be
  open({{"dbsoft.mob", window_fixture::catalogueLines({{1, 5}})}, {"Menu.mob", "<none>"}, {"AboutMIDI.mob", "<none>"}});
  qt_fixture::installRecorders();
  EXPECT_EQ(qt_fixture::recorded().errors, (QStringList{"File not found", "File access denied"}));
  EXPECT_EQ(seenWithTitles, (QStringList{"File not found over Item 001", "File access denied over Item 001"}));
  EXPECT_EQ(label("Menu1")->caption(), "");  // the menu file is taken as empty
  EXPECT_EQ(form().catalogue().ItemCount(1), 5);
  EXPECT_EQ(markedLine(), 1);
}

// A compositor that never hands the new window the focus: the catalogue is shown all the same,
// once, and a later activation changes nothing.
TEST_F(ItemDetails, FirstActivationRunsWhenTheWindowIsShownWithoutTheFocus) {
  struct NoActivation : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      // Both activation events are swallowed, so the window never learns that it was activated.
      return event->type() == QEvent::WindowActivate || event->type() == QEvent::ActivationChange;
    }
  } compositor;
  disc.writeCatalogue({{"dbsoft.mob", window_fixture::catalogueLines({{1, 3}})}});
  window_fixture::writeMenuAndAbout(disc);
  // Built directly rather than through open, so that the filter is in place before the window is
  // shown.
  form_ = std::make_unique<main_window::TForm1>(std::make_shared<disc::FolderDisc>(disc.root()));
  form_->installEventFilter(&compositor);
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  // The catalogue must appear within this short wait, with no activation at all.
  QTest::qWait(20);
  EXPECT_EQ(label("Menu1")->caption(), "Caption 1");
  EXPECT_EQ(line(1)->caption(), "Item 001");
  EXPECT_EQ(markedLine(), 1);
  form_->removeEventFilter(&compositor);
  // The filter has been removed, so this key press and the activation that follows reach the
  // window normally.
  QTest::keyClick(form_->windowHandle(), Qt::Key_Down);
  form_->activateWindow();
  QTest::qWait(20);
  EXPECT_EQ(markedLine(), 2);  // the activation did not run a second time
}

TEST_F(ItemDetails, NoCatalogueFolderLeavesTheLayoutState) {
  // Cleared so that only this window's reports are compared.
  qt_fixture::recorded().clear();
  form_ = std::make_unique<main_window::TForm1>(std::make_shared<disc::FolderDisc>(disc.root()));
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  EXPECT_EQ(qt_fixture::recorded().errors, QStringList{"Invalid filename"});
  EXPECT_EQ(label("Menu1")->caption(), "Menu1");
  EXPECT_EQ(label("ppunkt2")->caption(), "ppunkt2");
  // No catalogue was read, so all 25 lines keep the caption "Label1" and the grid keeps its width
  // of 6.
  for (int n = 1; n <= 25; ++n) EXPECT_EQ(line(n)->caption(), "Label1");
  EXPECT_EQ(form().findChild<QWidget*>("bsSkinStringGrid1")->width(), 6);
}

}  // namespace
