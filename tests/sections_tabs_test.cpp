// The section menu and the tabs, through the real widgets: every category reachable, the
// layouts, picture modes, notes, markers and tab placement.
#include "controls/filled_shape.h"
#include "picture/picture_fit.h"
#include "window_fixture.h"

namespace {

using window_fixture::LivingWindow;

// Three picture modes the tests compare against: natural shows a picture at its own size, centred;
// fit stretches it, keeping proportions; start-up keeps proportions without stretching, so it only
// shrinks.
const picture::PictureModes kNatural{.center = true, .stretch = false, .proportional = false};
const picture::PictureModes kFit{.center = true, .stretch = true, .proportional = true};
const picture::PictureModes kStartup{.center = true, .stretch = false, .proportional = true};

// Category c gets 3 + c items, so the row count names the category on screen: category 7, for one,
// shows 10 rows.
class SectionsAndTabs : public LivingWindow {
 protected:
  void SetUp() override {
    std::map<int, int> all;
    for (int c = 1; c <= 19; ++c) all[c] = 3 + c;  // item counts tell the categories apart
    openWithItems(all);
  }
  controls::TextLabel* menu(int n) const { return label(QString("Menu%1").arg(n).toLatin1()); }
  controls::TextLabel* tab(int k) const { return label(QString("ppunkt%1").arg(k).toLatin1()); }
  // A press, not a click, chooses a section, and any mouse button does it, as the
  // caption-placement test checks with right and middle buttons.
  void chooseSection(int n, Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(menu(n), button, {}, QPoint(3, 3)); }
  // The handler array is indexed by k - 1, so k must be 1 to 4.
  void chooseTab(int k) {
    // A tab without a caption has no width to click on: its handler runs as the table says.
    if (tab(k)->width() > 0) {
      QTest::mouseClick(tab(k), Qt::LeftButton, {}, QPoint(1, 3));
    } else {
      (form().*(std::array{&main_window::TForm1::ppunkt1Click, &main_window::TForm1::ppunkt2Click,
                            &main_window::TForm1::ppunkt3Click, &main_window::TForm1::ppunkt4Click}[k - 1]))();
    }
  }
  // Gives the one underlined tab, 0 when none is, and -1 once a second is found: with tabs 2 and 3
  // underlined, found goes 0 → 2 → -1 and stays -1 after that.
  int underlined() const {
    int found = 0;
    for (int k = 1; k <= 4; ++k) {
      if (tab(k)->font().underline()) found = found ? -1 : k;
    }
    return found;
  }
  // The wide layout is told apart by Shape1's width alone.
  bool wide() const { return form_->findChild<QWidget*>("Shape1")->width() == 604; }
};

// Cases that leave out the last two fields get false and a null path, which only matter for folder
// tabs and the manuals section.
struct TabCase {
  int section, tab;
  int category;  // 0: a folder opens instead
  bool wide;
  picture::PictureModes mode;
  const char* note;  // the note's caption
  bool noteHiddenForMissingThumbnail;
  const char* opened;
};

// Names a failing case by section and tab only, the way a person would find it.
void PrintTo(const TabCase& c, std::ostream* os) { *os << "section " << c.section << " tab " << c.tab; }

const char* const kNoShot = "Нет скриншота";
const char* const kNoImage = "Нет изображения";

class TabTable : public SectionsAndTabs, public testing::WithParamInterface<TabCase> {};

// The record is cleared after the section is chosen, so only what choosing the tab opened is
// compared.
TEST_P(TabTable, ChoosesCategoryLayoutModeAndNote) {
  const TabCase& c = GetParam();
  chooseSection(c.section);
  qt_fixture::recorded().clear();
  chooseTab(c.tab);
  if (c.category) {
    EXPECT_EQ(form().CurrentCategory, c.category);
    EXPECT_EQ(form().grid().RowCount(), 3 + c.category);
    EXPECT_EQ(underlined(), c.tab);
    EXPECT_TRUE(qt_fixture::recorded().discPaths.empty());
  } else {
    // A folder tab opens exactly one path and changes neither category nor list.
    EXPECT_EQ(qt_fixture::recorded().discPaths, std::vector<std::string>{c.opened});
    EXPECT_EQ(underlined(), 2);  // as the section's entry tab left it
  }
  EXPECT_EQ(wide(), c.wide);
  EXPECT_EQ(imageShot()->modes(), c.mode);
  EXPECT_EQ(label("LabelPodScreenwotom")->caption(), QString::fromUtf8(c.note));
  // No item of this disc has a thumbnail: the note shows where it is not hidden and the pane is laid out.
  EXPECT_EQ(label("LabelPodScreenwotom")->isVisible(), !c.wide && !c.noteHiddenForMissingThumbnail);
  // Whatever the tab does, the keys stay with the list.
  EXPECT_TRUE(form().findChild<QWidget*>("bsSkinStringGrid1")->hasFocus());
}

// 28 cases, every tab of the 7 sections; in sections 1, 3, 4, 6 and 7, tab 4 shows tab 3's
// category in the details layout instead of the wide list, section 2 alone uses fit mode, and
// section 5 hides its note.
INSTANTIATE_TEST_SUITE_P(
    Mapping, TabTable,
    testing::Values(
        TabCase{1, 1, 1, false, kNatural, kNoShot}, TabCase{1, 2, 2, false, kNatural, kNoShot},
        TabCase{1, 3, 3, true, kNatural, ""}, TabCase{1, 4, 3, false, kNatural, kNoShot},
        TabCase{2, 1, 4, false, kFit, kNoImage}, TabCase{2, 2, 5, false, kFit, kNoImage},
        TabCase{2, 3, 6, false, kFit, kNoShot}, TabCase{2, 4, 7, true, kFit, ""},
        TabCase{3, 1, 0, false, kNatural, kNoShot, false, ".\\Data\\Pictures\\"},
        TabCase{3, 2, 8, false, kNatural, kNoShot}, TabCase{3, 3, 9, true, kNatural, ""},
        TabCase{3, 4, 9, false, kNatural, kNoShot},
        TabCase{4, 1, 0, false, kNatural, kNoShot, false, ".\\Data\\Video\\"},
        TabCase{4, 2, 10, false, kNatural, kNoShot}, TabCase{4, 3, 11, true, kNatural, ""},
        TabCase{4, 4, 11, false, kNatural, kNoShot},
        TabCase{5, 1, 12, false, kNatural, kNoShot, true}, TabCase{5, 2, 13, false, kNatural, kNoShot, true},
        TabCase{5, 3, 12, false, kNatural, kNoShot, true}, TabCase{5, 4, 13, false, kNatural, kNoShot, true},
        TabCase{6, 1, 14, false, kNatural, kNoShot}, TabCase{6, 2, 19, false, kNatural, kNoShot},
        TabCase{6, 3, 15, true, kNatural, ""}, TabCase{6, 4, 15, false, kNatural, kNoShot},
        TabCase{7, 1, 16, false, kNatural, kNoShot}, TabCase{7, 2, 17, false, kNatural, kNoShot},
        TabCase{7, 3, 18, true, kNatural, ""}, TabCase{7, 4, 18, false, kNatural, kNoShot}));

// Section 3's first tab opens a folder; after one Down and a mode forced to fit, it resets the
// mode to natural yet keeps the category, row and underline it found.
TEST_F(SectionsAndTabs, FolderTabChangesOnlyThePictureMode) {
  chooseSection(2);  // fit mode, category 4
  chooseSection(3);
  QTest::keyClick(form().windowHandle(), Qt::Key_Down);
  imageShot()->setModes(kFit);
  const int category = form().CurrentCategory, row = form().grid().Row();
  chooseTab(1);
  EXPECT_EQ(imageShot()->modes(), kNatural);
  EXPECT_EQ(form().CurrentCategory, category);
  EXPECT_EQ(form().grid().Row(), row);
  EXPECT_EQ(underlined(), 2);
}

// Choosing the tab that is already chosen runs it again and puts the list back at its first row.
TEST_F(SectionsAndTabs, ChosenTabRunsAgain) {
  chooseSection(1);
  QTest::keyClick(form().windowHandle(), Qt::Key_PageDown);
  QTest::keyClick(form().windowHandle(), Qt::Key_Down);
  ASSERT_NE(form().grid().Row(), 0);
  chooseTab(1);
  EXPECT_EQ(form().grid().Row(), 0);
  EXPECT_EQ(form().grid().TopRow(), 0);
  EXPECT_EQ(markedLine(), 1);
}

TEST_F(SectionsAndTabs, SectionsPutTheirTabCaptionsAndPlaceThem) {
  // Each section's four tab captions as menu line numbers; 0 means the tab stays uncaptioned.
  const std::vector<std::vector<int>> lines = {{2, 3, 4, 5},    {8, 9, 10, 11},   {14, 15, 16, 0}, {20, 21, 22, 23},
                                               {26, 27, 0, 0},  {32, 33, 34, 0},  {38, 39, 40, 0}};
  for (int s = 1; s <= 7; ++s) {
    // Odd sections use the right button, even ones the middle.
    chooseSection(s, s % 2 ? Qt::RightButton : Qt::MiddleButton);  // any button chooses
    EXPECT_EQ(form().CurrentSection, s);
    for (int k = 1; k <= 4; ++k) {
      const int line = lines[s - 1][k - 1];
      EXPECT_EQ(tab(k)->caption(), line ? QString("Caption %1").arg(line) : QString()) << s << " " << k;
      // Each tab starts 20 pixels past the end of the one before, empty tabs included since their
      // width is 0.
      if (k > 1) EXPECT_EQ(tab(k)->x(), tab(k - 1)->x() + tab(k - 1)->width() + 20) << s << " " << k;
    }
    for (int k = 2; k <= 4; ++k) {
      // Section 3 is left out, so its empty fourth tab's width is not checked here.
      if (!lines[s - 1][k - 1] && s != 3) EXPECT_EQ(tab(k)->width(), 0) << s << " " << k;
    }
    EXPECT_EQ(label("LabelAboutText")->isVisible(), s == 5);
  }
}

// The about text is shown for section 5 on each of its tabs and hidden once another section is
// chosen.
TEST_F(SectionsAndTabs, ManualsShowTheirAboutText) {
  chooseSection(5);
  EXPECT_EQ(label("LabelAboutText")->caption(), "Manuals");
  chooseTab(2);
  EXPECT_TRUE(label("LabelAboutText")->isVisible());
  chooseSection(6);
  EXPECT_FALSE(label("LabelAboutText")->isVisible());
}

TEST_F(SectionsAndTabs, MarkersFollowTheMouse) {
  // Lists the sections whose markers are visible, in order from 1 to 7.
  auto lit = [&] {
    std::vector<int> on;
    for (int n = 1; n <= 7; ++n) {
      if (form().findChild<QWidget*>(QString("punkt%1a").arg(n))->isVisible()) on.push_back(n);
    }
    return on;
  };
  // At start only section 1's marker is lit; hovering a menu line lights its marker beside the
  // chosen one.
  EXPECT_EQ(lit(), std::vector<int>{1});
  QTest::mouseMove(menu(3), QPoint(4, 4));
  EXPECT_EQ(lit(), (std::vector<int>{1, 3}));
  QTest::mouseMove(form().findChild<QWidget*>("punkt3a"), QPoint(2, 2));  // the marker itself: nothing
  EXPECT_EQ(lit(), (std::vector<int>{1, 3}));
  QTest::mouseMove(form().findChild<QWidget*>("Image8"), QPoint(150, 10));  // row 3's picture
  EXPECT_EQ(lit(), std::vector<int>{1});
  QTest::mouseMove(menu(4), QPoint(4, 4));
  chooseSection(4);
  EXPECT_EQ(lit(), std::vector<int>{4});
  QTest::mouseMove(form().findChild<QWidget*>("Image2"), QPoint(90, 400));  // the background
  EXPECT_EQ(lit(), std::vector<int>{4});
}

// A marker the mouse leaves straight onto the panes stays lit: the shapes take the moves.
TEST_F(SectionsAndTabs, MarkersStayLitOverThePanes) {
  QWidget* panel = form().findChild<QWidget*>("Panel1");
  // Lights marker 3 by hovering its menu line, then moves straight onto a spot of the panel and
  // reports whether it is still lit.
  auto markerThreeAfterMovingTo = [&](QPoint inPanel) {
    QTest::mouseMove(menu(3), QPoint(4, 4));
    QTest::mouseMove(panel, inPanel);
    return form().findChild<QWidget*>("punkt3a")->isVisible();
  };
  const std::pair<const char*, QPoint> spots[] = {
      {"tab strip", {780, 28}},         {"list panel's margin", {186, 200}}, {"gap between lines", {300, 62}},
      {"list panel's foot", {300, 476}}, {"thumbnail frame", {493, 150}},     {"description frame", {493, 400}},
  };
  for (const auto& [where, at] : spots) EXPECT_TRUE(markerThreeAfterMovingTo(at)) << where;
  // In the wide list the area beside the lines must keep the marker lit as well.
  chooseTab(3);  // the wide list: its free part is the list panel too
  EXPECT_TRUE(markerThreeAfterMovingTo({700, 300})) << "free part of the wide list";
  QTest::mouseMove(panel, {90, 400});  // the menu's background
  EXPECT_FALSE(form().findChild<QWidget*>("punkt3a")->isVisible());
}

TEST_F(SectionsAndTabs, EmptySecondTabLeavesForty) {
  std::string menu;
  for (int n = 1; n <= 42; ++n) menu += (n == 9 ? std::string() : "Caption " + std::to_string(n)) + "\r\n";
  open({{"dbsoft.mob", window_fixture::catalogueLines({{4, 2}})}, {"Menu.mob", menu},
        {"AboutManual.mob", "x\r\n"}, {"AboutMIDI.mob", "y\r\n"}});
  chooseSection(2);
  EXPECT_EQ(tab(2)->width(), 0);
  // The empty tab has width 0, so the gaps before and after it add up: tab 3 starts at tab 1's end
  // plus 20 plus 20.
  EXPECT_EQ(tab(3)->x(), tab(1)->x() + tab(1)->width() + 40);
}

TEST_F(SectionsAndTabs, SectionThreeNeverShowsTabFourWithLine17Empty) {
  std::string menu;
  for (int n = 1; n <= 42; ++n) menu += (n == 17 ? std::string() : "Caption " + std::to_string(n)) + "\r\n";
  open({{"dbsoft.mob", window_fixture::catalogueLines({{8, 2}})}, {"Menu.mob", menu},
        {"AboutManual.mob", "x\r\n"}, {"AboutMIDI.mob", "y\r\n"}});
  // Coming from section 1 the tab was captioned just before; coming from section 5 it was already
  // out of reach; both must end uncaptioned and zero wide.
  for (const int section : {1, 5}) {  // tab 4 captioned before, or already out of reach
    chooseSection(section);
    chooseSection(3);
    EXPECT_EQ(tab(4)->caption(), "");
    EXPECT_EQ(tab(4)->width(), 0) << "from section " << section;
  }
}

// The thumbnail pane never shows another item's picture, nor stays empty for one with a picture.
TEST_F(SectionsAndTabs, SameCategoryOnAnotherTabLoadsItsThumbnailAgain) {
  // A thumbnail for an item of category 3, the category both tab 3 and tab 4 of section 1 show.
  disc.write("Data/F001/Resize of foto.jpg", window_fixture::jpeg({100, 80}));
  chooseSection(1);
  chooseTab(3);  // category 3, wide: the picture is hidden
  EXPECT_FALSE(imageShot()->isVisible());
  // Though the category is the same, tab 4 reloads the picture instead of keeping the hidden one.
  chooseTab(4);  // the same category with the details pane: tab 4 cleared the picture first
  EXPECT_TRUE(imageShot()->isVisible());
  EXPECT_EQ(imageShot()->pictureSize(), QSize(100, 80));
}

// Until a first tab is chosen the thumbnail opens in start-up mode: a 600×434 picture is shrunk to
// 292×211 with proportions kept.
TEST_F(SectionsAndTabs, StartUpModeShrinksUntilTheFirstTabOne) {
  disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({600, 434}));
  openWithItems({{1, 2}});
  EXPECT_EQ(imageShot()->modes(), kStartup);
  EXPECT_EQ(imageShot()->shownRect().size(), QSize(292, 211));
  chooseSection(1);
  EXPECT_EQ(imageShot()->modes(), kNatural);
  // In natural mode the full-size picture is centred on the pane, so its top-left corner lies
  // outside it, at negative offsets.
  EXPECT_EQ(imageShot()->shownRect(), QRect(-154, -108, 600, 434));
}

}  // namespace
