// The list: lines over the row model, keys, wheel, scroll bar, choosing and marking.
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include "controls/tool_tip_time.h"
#include "window_fixture.h"

namespace {

using window_fixture::LivingWindow;

// Fixture for the list tests on top of LivingWindow; it adds the caption text expected for an item
// number and a way to reach the list's scroll bar.
class ItemList : public LivingWindow {
 protected:
  // Pads the number to three decimal digits, so item(7) gives "Item 007" and item(100) gives "Item
  // 100", the form the captions are compared against.
  QString item(int i) const { return QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')); }
  // Finds the bar among the form's children by object name; it returns null if no child has that
  // name, and the tests dereference it without checking.
  QScrollBar* bar() const { return form_->findChild<QScrollBar*>("bsSkinScrollBar1"); }
};

// One row of the size table: the items in the category, how many of the 25 lines should carry a
// caption, and whether the scroll bar should show.
struct SizeCase {
  int items;
  int filledLines;
  bool scrollBar;
};

TEST_F(ItemList, CategorySizes) {
  // The cases straddle the 25 visible lines: up to 25 items fill that many lines with no bar, and
  // from 26 items on only 25 lines fill and the bar appears.
  for (const SizeCase c : {SizeCase{0, 0, false}, SizeCase{10, 10, false}, SizeCase{25, 25, false},
                           SizeCase{26, 25, true}, SizeCase{30, 25, true}, SizeCase{100, 25, true}}) {
    SCOPED_TRACE(c.items);
    openWithItems({{1, c.items}});
    for (int n = 1; n <= 25; ++n) {
      EXPECT_EQ(line(n)->caption(), n <= c.filledLines ? item(n) : QString()) << n;
      EXPECT_EQ(line(n)->hint(), line(n)->caption());
    }
    // An empty category still reports one row, hence the max with 1; that row is blank and the
    // description is empty.
    EXPECT_EQ(form().grid().RowCount(), std::max(c.items, 1));
    EXPECT_EQ(bar()->isVisible(), c.scrollBar);
    EXPECT_EQ(form().SelectedLine, 1);
    EXPECT_EQ(markedLine(), 1);
    EXPECT_EQ(description(), c.items ? QString("About 001") : QString());
    EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
  }
}

// One key scenario: the keys pressed in order, then the expected grid row and top row (both from
// 0), the marked line (from 1) and the item number whose description shows.
struct KeyCase {
  const char* name;
  int items;
  std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
  int row, top, marked;  // marked 0: no line marked
  int shownItem;         // the item whose description shows
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ListKeys : public ItemList, public testing::WithParamInterface<KeyCase> {};

TEST_P(ListKeys, MoveTheListAsTheTableSays) {
  const KeyCase& c = GetParam();
  openWithItems({{1, c.items}});
  // Keys are pressed in table order, and each acts on where the earlier ones left the list.
  for (const auto& [k, modifiers] : c.keys) key(k, modifiers);
  EXPECT_EQ(form().grid().Row(), c.row);
  EXPECT_EQ(form().grid().TopRow(), c.top);
  EXPECT_EQ(markedLine(), c.marked);
  EXPECT_EQ(description(), QStringLiteral("About %1").arg(c.shownItem, 3, 10, QLatin1Char('0')));
  EXPECT_EQ(line(1)->caption(), item(c.top + 1));
}

constexpr auto kNone = Qt::NoModifier;
constexpr auto kCtrl = Qt::ControlModifier;

// Builds n plain Down presses; downs(24) from row 0 reaches row 24, the 25th line, which is still
// in view.
std::vector<std::pair<int, Qt::KeyboardModifiers>> downs(int n) {
  return std::vector<std::pair<int, Qt::KeyboardModifiers>>(static_cast<size_t>(n), {Qt::Key_Down, kNone});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ListKeys,
    testing::Values(
        KeyCase{"down_to_line_25", 100, downs(24), 24, 0, 25, 25},
        KeyCase{"down_on_line_25_scrolls", 100, downs(25), 25, 1, 25, 26},
        KeyCase{"down_on_the_last_row", 10, downs(12), 9, 0, 10, 10},
        KeyCase{"up_on_row_0", 10, {{Qt::Key_Up, kNone}}, 0, 0, 1, 1},
        KeyCase{"page_down_in_100", 100, {{Qt::Key_PageDown, kNone}}, 24, 24, 1, 25},
        KeyCase{"page_down_in_30", 30, {{Qt::Key_PageDown, kNone}}, 24, 5, 20, 25},
        KeyCase{"page_down_then_up", 100, {{Qt::Key_PageDown, kNone}, {Qt::Key_PageUp, kNone}}, 0, 0, 1, 1},
        KeyCase{"ctrl_down_unmarks", 30, {{Qt::Key_Down, kCtrl}}, 0, 1, 0, 1},
        KeyCase{"ctrl_down_then_down", 30, {{Qt::Key_Down, kCtrl}, {Qt::Key_Down, kNone}}, 1, 1, 1, 2},
        KeyCase{"ctrl_up_at_the_top", 30, {{Qt::Key_Up, kCtrl}}, 0, 0, 1, 1},
        KeyCase{"ctrl_page_down", 100, {{Qt::Key_PageDown, kCtrl}}, 24, 0, 25, 25},
        KeyCase{"ctrl_page_up", 100, {{Qt::Key_PageDown, kNone}, {Qt::Key_Down, kNone}, {Qt::Key_PageUp, kCtrl}}, 24, 24, 1, 25},
        KeyCase{"ctrl_end", 100, {{Qt::Key_End, kCtrl}}, 99, 75, 25, 100},
        KeyCase{"ctrl_end_then_home", 100, {{Qt::Key_End, kCtrl}, {Qt::Key_Home, kCtrl}}, 0, 0, 1, 1},
        KeyCase{"one_column_keys_do_nothing", 100,
                {{Qt::Key_Home, kNone}, {Qt::Key_End, kNone}, {Qt::Key_Left, kNone}, {Qt::Key_Right, kNone}}, 0, 0, 1, 1}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(ItemList, EnterOpensTheCurrentRowOnlyWhileInView) {
  openWithItems({{1, 30}});
  key(Qt::Key_Return);
  key(Qt::Key_Down, kCtrl);
  // Ctrl+Down moved the top to 1, and with the row still 0 the current row is off screen.
  key(Qt::Key_Return);  // row 0 is out of view: nothing
  key(Qt::Key_Down);
  key(Qt::Key_Enter);
  const std::vector<std::string> expected = {".\\Data\\Java\\Data\\F001", ".\\Data\\Java\\Data\\F002"};
  EXPECT_EQ(qt_fixture::recorded().discPaths, expected);
}

TEST_F(ItemList, DoubleClickChoosesThenOpens) {
  openWithItems({{6, 12}});
  form().CurrentCategory = 6;
  form().ReloadList();
  QTest::mousePress(line(7), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(line(7), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseDClick(line(7), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(markedLine(), 7);
  EXPECT_EQ(qt_fixture::recorded().discPaths, std::vector<std::string>{".\\Data\\Soft\\F007"});
}

TEST_F(ItemList, ChoosingReentersOnceAndEnds) {
  openWithItems({{1, 30}});
  // Counts the emissions of itemDetailsShown, one for each time an item is chosen and shown.
  QSignalSpy shown(&form(), &main_window::TForm1::itemDetailsShown);
  QTest::mouseClick(line(5), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(shown.count(), 2);  // the click, then the row model's click after the row moved
  EXPECT_EQ(form().grid().Row(), 4);
  QTest::mouseClick(line(5), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(shown.count(), 3);  // the row is already there: no second round
}

TEST_F(ItemList, ClickBelowTheLastItemDoesNothing) {
  openWithItems({{1, 10}});
  QTest::mouseClick(line(4), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseClick(line(15), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseDClick(line(15), Qt::LeftButton, {}, QPoint(3, 3));  // nor its double click
  EXPECT_TRUE(qt_fixture::recorded().discPaths.empty());
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
  EXPECT_EQ(form().SelectedLine, 4);
  EXPECT_EQ(markedLine(), 4);
  EXPECT_EQ(description(), "About 004");
}

TEST_F(ItemList, WheelAnywhereMovesTheRow) {
  openWithItems({{1, 30}});
  // Sends a vertical wheel event straight to the given widget; 120 is one notch, and a negative
  // delta turns toward the bottom.
  auto turn = [&](QWidget* over, int delta) {
    QWheelEvent wheel(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(over, &wheel);
  };
  turn(line(3), -120);
  turn(form().findChild<QWidget*>("ScrollBox1")->findChild<QWidget*>("LabelAbout"), -240);
  EXPECT_EQ(form().grid().Row(), 3);
  EXPECT_EQ(markedLine(), 4);
  // 1200 is ten notches up, more than the three rows there are, so the row stops at 0.
  turn(line(1), 1200);
  EXPECT_EQ(form().grid().Row(), 0);
  turn(line(1), 120);  // at the top already
  EXPECT_EQ(form().grid().Row(), 0);
}

TEST_F(ItemList, ScrollBarToTheEnd) {
  openWithItems({{1, 100}});
  ASSERT_TRUE(bar()->isVisible());
  EXPECT_EQ(bar()->maximum(), 75);
  bar()->setValue(bar()->maximum());
  EXPECT_EQ(line(1)->caption(), item(76));
  EXPECT_EQ(line(25)->caption(), item(100));
  EXPECT_EQ(form().grid().Row(), 0);  // the bar never moves the row
  // Row 0 is scrolled out of view, so no line is marked, yet its description still shows.
  EXPECT_EQ(markedLine(), 0);
  EXPECT_EQ(description(), "About 001");
  EXPECT_TRUE(form().findChild<QWidget*>("bsSkinStringGrid1")->hasFocus());

  // A reload (as a tab makes it) starts the category from its first title.
  form().ReloadList();
  EXPECT_EQ(form().grid().TopRow(), 0);
  EXPECT_EQ(line(1)->caption(), item(1));
  EXPECT_EQ(markedLine(), 1);
  EXPECT_EQ(bar()->value(), 0);
}

// A reload from a scrolled list chooses line 1 of the new category and nothing else on the way.
TEST_F(ItemList, ReloadAfterScrollingChoosesOnlyTheFirstItem) {
  // Item 25, the row chosen after the first scroll, gets a file in its folder; the checks below
  // require that the reload shows only item 1 of category 3.
  disc.write("Data/F025/Resize of foto.jpg", "broken: it must never be tried");
  openWithItems({{1, 40}, {3, 40}});
  const std::vector<std::vector<std::pair<int, Qt::KeyboardModifiers>>> scrolls = {
      {{Qt::Key_PageDown, Qt::NoModifier}},                          // Row 24, TopRow 24
      {{Qt::Key_Down, Qt::ControlModifier}, {Qt::Key_Down, Qt::NoModifier}},  // Row 1, TopRow 1
  };
  for (const auto& scroll : scrolls) {
    form().CurrentCategory = 1;
    form().ReloadList();
    for (const auto& [keyPressed, modifiers] : scroll) key(keyPressed, modifiers);
    ASSERT_GT(form().grid().TopRow(), 0);
    ASSERT_GT(form().grid().Row(), 0);
    std::vector<std::pair<int, int>> shown;  // category, item
    const auto connection = QObject::connect(&form(), &main_window::TForm1::itemDetailsShown, [&] {
      // Records the item under the chosen line as TopRow + SelectedLine; for item 1 of the new
      // category that is 0 + 1.
      shown.emplace_back(form().CurrentCategory, form().grid().TopRow() + form().SelectedLine);
    });
    form().CurrentCategory = 3;
    form().ReloadList();
    // The lambda captures this pass's vector by reference, so it is disconnected before the vector
    // goes out of scope.
    QObject::disconnect(connection);
    ASSERT_FALSE(shown.empty());
    for (const auto& [category, item] : shown) {
      EXPECT_EQ(category, 3);
      EXPECT_EQ(item, 1) << "after " << scroll.size() << " keys";
    }
    EXPECT_EQ(markedLine(), 1);
    EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
  }
}

TEST_F(ItemList, ScrollBarTrackActsOnRelease) {
  openWithItems({{1, 100}});
  const int x = bar()->width() / 2;
  // y 380 is on the track below the thumb; while the button is held the bar pages on by itself,
  // but the list keeps its top at 0 until release.
  QTest::mousePress(bar(), Qt::LeftButton, {}, QPoint(x, 380));  // the track below the thumb
  QTest::qWait(600);                                              // held: the thumb pages on
  EXPECT_GT(bar()->value(), 24);
  EXPECT_EQ(form().grid().TopRow(), 0);
  EXPECT_EQ(line(1)->caption(), item(1));
  QTest::mouseRelease(bar(), Qt::LeftButton, {}, QPoint(x, 380));
  // On release the grid takes the bar's value as its top row.
  EXPECT_EQ(form().grid().TopRow(), bar()->value());
  EXPECT_EQ(line(1)->caption(), item(bar()->value() + 1));

  // The arrow buttons step at once.
  const int top = form().grid().TopRow();
  // y 4 is the up arrow, which steps the top by one as soon as it is pressed rather than on
  // release.
  QTest::mousePress(bar(), Qt::LeftButton, {}, QPoint(x, 4));
  EXPECT_EQ(form().grid().TopRow(), top - 1);
  QTest::mouseRelease(bar(), Qt::LeftButton, {}, QPoint(x, 4));
  EXPECT_EQ(form().grid().TopRow(), top - 1);
  EXPECT_EQ(form().grid().Row(), 0);  // the bar never moves the row
}

TEST_F(ItemList, KeysFollowTheScrollBar) {
  openWithItems({{1, 100}});
  // PageDown from the top sets the top to 24, and Ctrl+Down then moves it to 25; the bar's value
  // follows the top each time.
  key(Qt::Key_PageDown);
  EXPECT_EQ(bar()->value(), 24);
  key(Qt::Key_Down, kCtrl);
  EXPECT_EQ(bar()->value(), 25);
}

TEST_F(ItemList, LongTitleIsCutItsToolTipWhole) {
  const std::string title(200, 'W');
  open({{"dbsoft.mob", "1@" + title + "@F@D\r\n"}});
  // The line keeps a width of 590 however long the title is, while the hint carries all 200
  // characters.
  EXPECT_EQ(line(1)->width(), 590);
  EXPECT_EQ(line(1)->hint(), QString::fromStdString(title));
  EXPECT_EQ(controls::toolTipTime(), 30000);
}

// Where the scroll bar shows, a long title stops short of it rather than being drawn over it.
TEST_F(ItemList, LongTitleStopsAtTheScrollBar) {
  std::string lines;
  // Item 1 gets a 200-letter title and the others five letters each ('A' + i % 26); 40 items are
  // more than 25 lines, so the bar shows.
  for (int i = 0; i < 40; ++i) lines += "1@" + std::string(i == 0 ? 200 : 5, 'A' + i % 26) + "@F@D\r\n";
  open({{"dbsoft.mob", lines}});
  ASSERT_TRUE(bar()->isVisible());
  int widest = 0;
  for (int n = 1; n <= 25; ++n) {
    // Each line's right edge, mapped into form coordinates, must lie left of the bar's left edge.
    EXPECT_LT(line(n)->mapTo(&form(), QPoint(line(n)->width(), 0)).x(), bar()->mapTo(&form(), QPoint()).x()) << n;
    widest = std::max(widest, line(n)->width());
  }
  EXPECT_GT(widest, 200) << "the long title reaches the bar";
}

}  // namespace
