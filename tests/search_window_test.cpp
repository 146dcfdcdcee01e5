// The search in the window: Ctrl+F, the finds of every category in the list, the way to a find
// and back, keys and the scroll bar over many finds, and what a screen reader is told.
#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include "catalog/record.h"
#include "controls/release_scroll_bar.h"
#include "controls/search_line.h"
#include "window_fixture.h"

namespace {

using testing_disc::cp;
using window_fixture::LivingWindow;

std::string record(int category, const char* title, const char* folder, const char* description) {
  return std::string(1, catalog::codeOfCategory(category)) + "@" + cp(title) + "@" + folder + "@" + cp(description) + "\r\n";
}

// Types `text` into `widget` as a keyboard would, Cyrillic too.
void type(QWidget* widget, const QString& text) {
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), {});
}

// What the window shows, as far as a person sees it.
struct View {
  int section, category, tab, marked, topRow, row;
  bool wide;
  QString chosenTitle, description, note;
  bool noteShown, stretched, listFocused;
  bool operator==(const View&) const = default;
};

void PrintTo(const View& v, std::ostream* os) {
  *os << "section " << v.section << " category " << v.category << " tab " << v.tab << " line " << v.marked << " top "
      << v.topRow << " row " << v.row << (v.wide ? " wide" : " details") << " '" << v.chosenTitle.toStdString() << "' '"
      << v.description.toStdString() << "' note '" << v.note.toStdString() << "'" << (v.noteShown ? " shown" : "")
      << (v.stretched ? " fit" : "") << (v.listFocused ? " focused" : "");
}

class SearchWindow : public LivingWindow {
 protected:
  void SetUp() override {
    std::map<int, int> all;
    for (int c = 1; c <= 19; ++c) all[c] = 30;
    std::string soft = window_fixture::catalogueLines(all) + record(1, "Тетрис", "tetris", "Падающие фигуры") +
                       record(3, "Ёжик в тумане", "ezhik", "Игра-бродилка") +
                       record(14, "Будильник \"Петушок\"", "alarm", "Пять сигналов");
    std::string midi = record(7, "Марш Тетриса", "marsh", "Мелодия для звонка") +
                       record(4, "Мелодия", "mel", "Из игры тетрис");
    open({{"dbsoft.mob", soft}, {"dbMIDI.mob", midi}});
  }

  controls::SearchLine* searchLine() const { return form_->findChild<controls::SearchLine*>("SearchLine"); }
  controls::TextLabel* tab(int k) const { return label(QString("ppunkt%1").arg(k).toLatin1()); }

  // Ctrl+F, then `text` typed; returns once the finds of the whole text are shown.
  void search(const QString& text, const QString& expectedStatus) {
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(searchLine() && searchLine()->isVisible() && searchLine()->hasFocus());
    type(searchLine(), text);
    ASSERT_TRUE(QTest::qWaitFor([&] { return searchLine()->status() == expectedStatus; }))
        << searchLine()->status().toStdString() << ", not " << expectedStatus.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form_->thumbnailAwaited(); }));
  }
  QStringList lineCaptions() const {
    QStringList out;
    for (int n = 1; n <= 25; ++n) {
      if (!line(n)->caption().isEmpty()) out << line(n)->caption();
    }
    return out;
  }
  View view() {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->thumbnailAwaited(); }));
    View v{form().CurrentSection, form().CurrentCategory, 0, markedLine(), form().grid().TopRow(), form().grid().Row(),
           form_->findChild<QWidget*>("Shape1")->width() == 604, QString(), description(),
           label("LabelPodScreenwotom")->caption(), label("LabelPodScreenwotom")->isVisible(),
           imageShot()->modes().stretch, form_->findChild<QWidget*>("bsSkinStringGrid1")->hasFocus()};
    if (v.marked) v.chosenTitle = line(v.marked)->caption();
    for (int k = 1; k <= 4; ++k) {
      if (tab(k)->font().underline()) v.tab = k;
    }
    return v;
  }
};

TEST_F(SearchWindow, TypingFiltersEveryCategoryTitlesFirst) {
  search("ТЕТРИС", "Найдено: 3");
  EXPECT_FALSE(tab(1)->isVisible());
  EXPECT_EQ(lineCaptions(), (QStringList{"Тетрис", "Марш Тетриса", "Мелодия"}));
  // Where each lives: section › tab captions, for the tool-tip and the screen reader.
  EXPECT_EQ(line(1)->hint(), "Caption 1 › Caption 2");
  EXPECT_EQ(line(2)->hint(), "Caption 7 › Caption 11");
  EXPECT_EQ(line(3)->hint(), "Caption 7 › Caption 8");
  EXPECT_EQ(line(3)->accessibleDescription(), "Caption 7 › Caption 8, 3 из 3");
  EXPECT_EQ(markedLine(), 1);
  EXPECT_EQ(description(), "Падающие фигуры");
  // A find in the description only; the melodies' pane shows the about text, as its tab does.
  QTest::mouseClick(line(3), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(markedLine(), 3);
  EXPECT_EQ(label("LabelAbout")->hint(), "Из игры тетрис");
}

TEST_F(SearchWindow, YoIsYeAndPunctuationIsIgnored) {
  search("ежик", "Найдено: 1");
  EXPECT_EQ(lineCaptions(), QStringList{"Ёжик в тумане"});
  searchLine()->clear();
  type(searchLine(), "«петушок»!");
  ASSERT_TRUE(QTest::qWaitFor([&] { return lineCaptions() == QStringList{"Будильник \"Петушок\""}; }));
  searchLine()->clear();
  type(searchLine(), "?!");
  EXPECT_EQ(searchLine()->status(), "Нет букв и цифр");
  EXPECT_TRUE(lineCaptions().isEmpty());
  EXPECT_EQ(markedLine(), 0);
  key(Qt::Key_Return);  // nothing to go to
  EXPECT_TRUE(searchLine()->isVisible());
  type(searchLine(), "zzzz");
  ASSERT_TRUE(QTest::qWaitFor([&] { return searchLine()->status() == "Ничего не найдено"; }));
  EXPECT_TRUE(lineCaptions().isEmpty());
}

// No item is chosen when nothing is found: F3 shows no screenshot, not even one that lies where
// an item's path with nothing in it would lead, though the thumbnail pane showed a picture before.
TEST_F(SearchWindow, NothingFoundShowsNoScreenshot) {
  disc.write("Data/Java/Data/tetris/pic1.jpg", window_fixture::jpeg({40, 30}));
  disc.write("Data/foto.jpg", window_fixture::jpeg({40, 30}));
  search("тетрис", "Найдено: 3");
  ASSERT_TRUE(imageShot()->isVisible());
  type(searchLine(), "zzzz");
  ASSERT_TRUE(QTest::qWaitFor([&] { return searchLine()->status() == "Ничего не найдено"; }));
  bool viewerOpened = false;
  QTimer::singleShot(300, [&] {
    if (QWidget* viewer = QApplication::activeModalWidget()) {
      viewerOpened = true;
      viewer->close();
    }
  });
  key(Qt::Key_F3);
  QTest::qWait(400);
  EXPECT_FALSE(viewerOpened);
}

struct GoCase {
  const char* name;
  int section, tab;     // how a person gets there: the section, then the tab if not its first
  int downs;            // then Down so many times
  const char* typed;    // the same find through the search, chosen with Down so many times
  const char* finds;
  int findDowns;
  bool doubleClick;
};

class GoingToAFind : public SearchWindow, public testing::WithParamInterface<GoCase> {};

// Enter (or a double click) on a find leaves the window exactly as the person's own way there.
TEST_P(GoingToAFind, LandsAsAPersonWouldGetThere) {
  const GoCase& c = GetParam();
  key(Qt::Key_1 + c.section - 1, Qt::AltModifier);
  if (c.tab != 1) QTest::mouseClick(tab(c.tab), Qt::LeftButton, {}, QPoint(1, 3));
  for (int i = 0; i < c.downs; ++i) key(Qt::Key_Down);
  const View byHand = view();

  key(Qt::Key_5, Qt::AltModifier);  // somewhere else first
  search(c.typed, c.finds);
  for (int i = 0; i < c.findDowns; ++i) key(Qt::Key_Down);
  if (c.doubleClick) {
    QTest::mouseDClick(line(markedLine()), Qt::LeftButton, {}, QPoint(2, 2));
  } else {
    key(Qt::Key_Return);
  }
  EXPECT_FALSE(searchLine()->isVisible());
  EXPECT_TRUE(tab(1)->isVisible());
  EXPECT_EQ(view(), byHand);
  EXPECT_TRUE(qt_fixture::recorded().discPaths.empty()) << "a find is gone to, never opened";
}

INSTANTIATE_TEST_SUITE_P(
    Finds, GoingToAFind,
    testing::Values(GoCase{"FirstTabOfTheFirstSection", 1, 1, 30, "тетрис", "Найдено: 3", 0, false},
                    GoCase{"WideListTab", 1, 3, 30, "ёжик", "Найдено: 1", 0, false},
                    GoCase{"MelodyInTheWideTabByDoubleClick", 2, 4, 30, "марш", "Найдено: 1", 0, true},
                    GoCase{"MelodyDescribedOnly", 2, 1, 30, "из игры", "Найдено: 1", 0, false},
                    GoCase{"DeepInALongList", 6, 1, 28, "item 029", "Найдено: 19", 13, false}),
    [](const testing::TestParamInfo<GoCase>& info) { return info.param.name; });

TEST_F(SearchWindow, EscapePutsBackWhatWasShown) {
  key(Qt::Key_2, Qt::AltModifier);
  QTest::mouseClick(tab(4), Qt::LeftButton, {}, QPoint(1, 3));  // the melodies' wide list
  for (int i = 0; i < 27; ++i) key(Qt::Key_Down);
  const View before = view();
  ASSERT_TRUE(before.wide);
  search("item", "Найдено: 570");
  EXPECT_FALSE(view().wide) << "the finds show their details";
  key(Qt::Key_Down);
  key(Qt::Key_Escape);
  EXPECT_FALSE(searchLine()->isVisible());
  EXPECT_EQ(view(), before);
  // And a section chosen during a search ends it as Escape does, then goes there.
  search("item", "Найдено: 570");
  key(Qt::Key_3, Qt::AltModifier);
  EXPECT_FALSE(searchLine()->isVisible());
  EXPECT_EQ(form().CurrentSection, 3);
  EXPECT_TRUE(tab(2)->isVisible());
}

// The view a search puts back is the one left by any way of moving: Page Down and the wheel too.
TEST_F(SearchWindow, EscapeAfterPageDownAndTheWheelGivesBackTheTopRow) {
  key(Qt::Key_2, Qt::AltModifier);
  QTest::mouseClick(tab(4), Qt::LeftButton, {}, QPoint(1, 3));  // the melodies' wide list
  key(Qt::Key_PageDown);
  key(Qt::Key_PageDown);
  QWheelEvent wheel(QPointF(5, 5), line(3)->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(line(3), &wheel);
  const View before = view();
  ASSERT_GT(before.topRow, 0);
  search("item", "Найдено: 570");
  key(Qt::Key_PageDown);
  key(Qt::Key_Escape);
  EXPECT_EQ(view(), before);
}

// A chosen line in the middle of the page comes back there: the top row is put back as it was, not
// as far as the row alone would move it.
TEST_F(SearchWindow, EscapeGivesBackALineInTheMiddleOfThePage) {
  key(Qt::Key_2, Qt::AltModifier);
  QTest::mouseClick(tab(4), Qt::LeftButton, {}, QPoint(1, 3));  // the melodies' wide list
  for (int i = 0; i < 40; ++i) key(Qt::Key_Down);
  for (int i = 0; i < 12; ++i) key(Qt::Key_Up);
  const View before = view();
  ASSERT_GT(before.topRow, 0);
  ASSERT_LT(before.row, before.topRow + 24) << "the line is not the page's last";
  search("item", "Найдено: 570");
  key(Qt::Key_Escape);
  EXPECT_EQ(view(), before);
}

TEST_F(SearchWindow, KeysWheelAndScrollBarMoveThroughManyFinds) {
  search("item", "Найдено: 570");
  auto* bar = form_->findChild<QScrollBar*>("bsSkinScrollBar1");
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 570 - 25);
  key(Qt::Key_Down);
  EXPECT_EQ(markedLine(), 2);
  EXPECT_EQ(description(), "About 002");
  key(Qt::Key_PageDown);
  EXPECT_EQ(form().grid().Row(), 25);
  key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(form().grid().Row(), 569);
  EXPECT_EQ(markedLine(), 25);
  EXPECT_EQ(line(25)->hint(), "Caption 31 › Caption 33") << "the last category's find (19, programs' second tab)";
  key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(form().grid().Row(), 0);
  QTest::mouseMove(line(5), QPoint(2, 2));
  QWheelEvent wheel(QPointF(2, 2), line(5)->mapToGlobal(QPointF(2, 2)), {}, QPoint(0, -240), Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(line(5), &wheel);
  EXPECT_EQ(form().grid().Row(), 2) << "the wheel turns the finds while the search line has the keys";
  EXPECT_EQ(markedLine(), 3);
  bar->setValue(100);
  emit qobject_cast<controls::ReleaseScrollBar*>(bar)->positionChosen(100);
  EXPECT_EQ(form().grid().TopRow(), 100);
  // Home and End without Ctrl stay the line's own.
  QTest::keyClick(searchLine(), Qt::Key_Home);
  EXPECT_EQ(form().grid().TopRow(), 100);
  EXPECT_EQ(searchLine()->cursorPosition(), 0);
}

TEST_F(SearchWindow, AScreenReaderFindsAnEditableLineAndHearsTheCount) {
  QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
  const bool wasActive = platform->isActive();
  platform->setActive(true);
  static QStringList heard;
  heard.clear();
  const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
    if (event->type() == QAccessible::DescriptionChanged && qobject_cast<controls::SearchLine*>(event->object())) {
      heard << QAccessible::queryAccessibleInterface(event->object())->text(QAccessible::Description);
    }
  });
  search("тетрис", "Найдено: 3");
  type(searchLine(), " марш");
  ASSERT_TRUE(QTest::qWaitFor([&] { return searchLine()->status() == "Найдено: 1"; }));
  QAccessible::installUpdateHandler(previous);
  platform->setActive(wasActive);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(searchLine());
  ASSERT_TRUE(a);
  EXPECT_EQ(a->role(), QAccessible::EditableText);
  EXPECT_EQ(a->text(QAccessible::Name), "Поиск");
  EXPECT_TRUE(a->state().editable);
  EXPECT_EQ(a->text(QAccessible::Value), "тетрис марш");
  EXPECT_TRUE(heard.contains("Найдено: 3") && heard.contains("Найдено: 1")) << heard.join(" | ").toStdString();
}

}  // namespace
