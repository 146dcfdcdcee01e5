// The window from the keyboard: the section and tab keys do what a press or a click does, and
// typing the start of a title moves the list to it.
#include <QApplication>
#include <QKeyEvent>

#include "window_fixture.h"

namespace {

using window_fixture::LivingWindow;

// What a section or tab leaves behind, as far as the user can see it.
struct Seen {
  int section, category, underlined, marked;
  bool wide;
  QString note;
  bool noteShown;
  std::vector<int> markersLit;
  std::vector<std::string> opened;
  bool listFocused;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "section " << s.section << " category " << s.category << " tab " << s.underlined << " line " << s.marked
      << (s.wide ? " wide" : " details") << " note '" << s.note.toStdString() << "'" << (s.noteShown ? " shown" : "")
      << " markers";
  for (const int m : s.markersLit) *os << " " << m;
  *os << " opened " << s.opened.size() << (s.listFocused ? " focused" : "");
}

class Keyboard : public LivingWindow {
 protected:
  void SetUp() override {
    std::map<int, int> all;
    for (int c = 1; c <= 19; ++c) all[c] = 2 + c;
    openWithItems(all);
  }
  controls::TextLabel* menu(int n) const { return label(QString("Menu%1").arg(n).toLatin1()); }
  controls::TextLabel* tab(int k) const { return label(QString("ppunkt%1").arg(k).toLatin1()); }
  void pressSection(int n) {
    QTest::mouseMove(form_->findChild<QWidget*>("Shape1"), QPoint(100, 100));  // off the menu, onto nothing
    QTest::mouseMove(menu(n), QPoint(3, 3));
    QTest::mousePress(menu(n), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(menu(n), Qt::LeftButton, {}, QPoint(3, 3));
  }
  void clickTab(int k) { QTest::mouseClick(tab(k), Qt::LeftButton, {}, QPoint(1, 3)); }
  Seen seen() {
    Seen s{form().CurrentSection, form().CurrentCategory, 0, markedLine(),
           form_->findChild<QWidget*>("Shape1")->width() == 604, label("LabelPodScreenwotom")->caption(),
           label("LabelPodScreenwotom")->isVisible(), {}, qt_fixture::recorded().discPaths,
           form_->findChild<QWidget*>("bsSkinStringGrid1")->hasFocus()};
    for (int k = 1; k <= 4; ++k) {
      if (tab(k)->font().underline()) s.underlined = k;
    }
    for (int n = 1; n <= 7; ++n) {
      if (form_->findChild<QWidget*>(QString("punkt%1a").arg(n))->isVisible()) s.markersLit.push_back(n);
    }
    return s;
  }
};

TEST_F(Keyboard, AltDigitChoosesTheSectionAsAPressDoes) {
  for (const int before : {1, 2, 6}) {
    for (int n = 1; n <= 7; ++n) {
      pressSection(before);
      qt_fixture::recorded().clear();
      pressSection(n);
      const Seen byMouse = seen();
      pressSection(before);
      qt_fixture::recorded().clear();
      key(Qt::Key_0 + n, Qt::AltModifier);
      EXPECT_EQ(seen(), byMouse) << "Alt+" << n << " after section " << before;
    }
  }
}

// The tabs with a caption, per section, with the menu file of the fixture: section 3 loses
// tab 4, section 5 has two tabs, sections 6 and 7 three.
constexpr int kCaptionedTabs[] = {4, 4, 3, 4, 2, 3, 3};

TEST_F(Keyboard, CtrlTabStepsThroughTheCaptionedTabsAsClicksDo) {
  for (int s = 1; s <= 7; ++s) {
    const int count = kCaptionedTabs[s - 1];
    for (int from = 1; from <= count; ++from) {
      for (const int step : {+1, -1}) {
        const int to = ((from - 1 + step) % count + count) % count + 1;
        pressSection(s);
        clickTab(from);
        qt_fixture::recorded().clear();
        clickTab(to);
        const Seen byMouse = seen();
        pressSection(s);
        clickTab(from);
        qt_fixture::recorded().clear();
        key(Qt::Key_Tab, step > 0 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(seen(), byMouse) << "section " << s << " from tab " << from << (step > 0 ? " Ctrl+Tab" : " Ctrl+Shift+Tab");
      }
    }
  }
}

TEST_F(Keyboard, TheListKeysKeepTheirMeaning) {
  pressSection(1);
  key(Qt::Key_Tab);  // Tab alone stays in the list and changes nothing
  key(Qt::Key_Down);
  EXPECT_EQ(form().grid().Row(), 1);
  EXPECT_EQ(form().CurrentCategory, 1);
  key(Qt::Key_1);  // a digit without Alt is typed text: no title starts with it
  EXPECT_EQ(form().CurrentSection, 1);
  EXPECT_EQ(form().grid().Row(), 1);
}

class TypeAhead : public LivingWindow {
 protected:
  void SetUp() override {
    interval_ = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(150);
    std::string lines;
    for (const char* title : {"Apple", "apricot", "Banana", "blueberry", "Cherry", "Zebra", "ёж", "Ёлка", "Яблоко"}) {
      lines += testing_disc::cp(std::string("1@") + title + "@F@About " + title + "\r\n");
    }
    open({{"dbsoft.mob", lines}});
  }
  void TearDown() override { QApplication::setKeyboardInputInterval(interval_); }
  // Types into the list, as fast as keys come (QTest's key helpers know only Latin letters).
  void type(const QString& text) {
    QWidget* grid = form_->findChild<QWidget*>("bsSkinStringGrid1");
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(grid, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(grid, &release);
    }
  }
  void pause() { QTest::qWait(QApplication::keyboardInputInterval() + 100); }
  QString chosenTitle() { return line(form().grid().Row() - form().grid().TopRow() + 1)->caption(); }

  int interval_ = 0;
};

TEST_F(TypeAhead, MovesToTheTitlesTyped) {
  struct Case {
    const char* before;  // typed first (then a pause), or ""
    const char* typed;
    const char* chosen;
  };
  const Case cases[] = {
      {"", "b", "Banana"},                // a new text looks from the next row on
      {"", "BL", "blueberry"},            // letter case ignored; keys in a row add up
      {"", "ap", "apricot"},              // from Apple, the next title starting with "a", then "ap"
      {"Zebra", "a", "Apple"},            // wraps past the end
      {"", "bbb", "Banana"},              // one letter again and again: Banana, blueberry, Banana
      {"", "bb", "blueberry"},
      {"", "ЁЛ", "Ёлка"},                 // Cyrillic, letter case ignored
      {"", "я", "Яблоко"},
      {"b", "c", "Cherry"},               // after a pause the text starts over
      {"b", "q", "Banana"},               // no title: nothing moves
      {"b", "bx", "blueberry"},           // "bx" matches nothing: the row stays where "b" took it
  };
  for (const Case& c : cases) {
    form().ReloadList();
    pause();
    if (*c.before) {
      type(QString::fromUtf8(c.before));
      pause();
    }
    type(QString::fromUtf8(c.typed));
    EXPECT_EQ(chosenTitle(), QString::fromUtf8(c.chosen)) << c.before << " then " << c.typed;
    EXPECT_EQ(markedLine(), form().grid().Row() + 1);
    EXPECT_EQ(description(), "About " + QString::fromUtf8(c.chosen));
  }
}

}  // namespace
