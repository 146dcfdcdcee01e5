// The main window in its layout state, driven through its real widgets (offscreen).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "controls/error_box.h"
#include "controls/picture_box.h"
#include "controls/tcolor.h"
#include "controls/text_label.h"
#include "disc/folder_disc.h"
#include "disc_fixture.h"
#include "main_window/main_window.h"
#include "main_window/publisher.h"
#include "qt_fixture.h"

namespace {

using controls::TextLabel;
using main_window::TForm1;

// Each test gets a fresh window on an empty temporary folder, so no catalogue is found.
class MainWindow : public testing::Test {
 protected:
  // A disc with no catalogue: the window stays in its layout state.
  void SetUp() override {
    // Cleared before the window is built, so every error or address recorded comes from this
    // test's window.
    qt_fixture::recorded().clear();
    form = std::make_unique<TForm1>(std::make_shared<disc::FolderDisc>(emptyDisc.root()));
    form->show();
    // Waits only for exposure. Tests that need the window active wait for that themselves.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  // findChild searches all descendants by object name. A missing child is reported as a test
  // failure, and nullptr is still returned.
  template <typename T = QWidget>
  T* child(const char* name) const {
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Unlike child, reports nothing when the label is missing.
  TextLabel* label(const QString& name) const { return form->findChild<TextLabel*>(name); }

  testing_disc::TempDisc emptyDisc;
  std::unique_ptr<TForm1> form;
};

struct Place {
  QString name;
  QString parent;
  QRect geometry;  // width or height -1: sized by the caption
  bool visible;
};

// The seven menu rows repeat every 32 pixels. For k = 2, Image8 and punkt3a sit at y 42 + 64 = 106
// and Menu3 at 47 + 64 = 111.
std::vector<Place> layoutTable() {
  std::vector<Place> t = {
      {"Image1", "ClientArea", {0, 0, 800, 600}, true},
      {"Panel1", "ClientArea", {0, 111, 800, 489}, true},
      {"Panel2", "ClientArea", {748, 0, 52, 41}, true},
      {"Image2", "Panel1", {0, 0, 800, 489}, true},
      {"Shape4", "Panel1", {184, 17, 604, 23}, true},
      {"Shape1", "Panel1", {184, 43, 296, 436}, true},
      {"Shape2", "Panel1", {492, 43, 296, 221}, true},
      {"Shape3", "Panel1", {492, 275, 296, 204}, true},
      {"LabelPodScreenwotom", "Panel1", {594, 135, 92, 34}, true},
      {"ImageShot", "Panel1", {494, 45, 292, 217}, true},
      {"LabelAboutText", "Panel1", {498, 47, 281, -1}, false},
      {"ImageLink", "Panel1", {17, 456, 105, 15}, true},
      {"bsSkinStringGrid1", "Panel1", {457, 45, 6, 432}, true},
      {"bsSkinScrollBar1", "Panel1", {464, 45, 15, 432}, false},
      {"ScrollBox1", "Panel1", {494, 277, 277, 200}, true},
      {"bsSkinScrollBar2", "Panel1", {771, 277, 15, 200}, false},
      {"LabelAbout", "ScrollBox1Page", {6, 5, 267, -1}, true},
      {"Image3", "Panel2", {0, 0, 52, 41}, true},
      {"Image4", "Panel2", {8, 11, 14, 13}, true},
      {"Image5", "Panel2", {27, 11, 14, 13}, true},
  };
  for (int k = 0; k < 7; ++k) {
    t.push_back({QString("Image%1").arg(6 + k), "Panel1", {5, 42 + 32 * k, 174, 31}, true});
    // Only the first section's marker is visible at start.
    t.push_back({QString("punkt%1a").arg(k + 1), "Panel1", {5, 42 + 32 * k, 28, 31}, k == 0});
    t.push_back({QString("Menu%1").arg(k + 1), "Panel1", {35, 47 + 32 * k, -1, -1}, true});
  }
  const int tabLefts[] = {192, 360, 480, 600};
  // Tabs have a fixed height of 16. Their width comes from the caption.
  for (int k = 0; k < 4; ++k) t.push_back({QString("ppunkt%1").arg(k + 1), "Panel1", {tabLefts[k], 20, -1, 16}, true});
  const int tops[] = {46, 63, 80, 97, 114, 131, 149, 166, 183, 200, 217, 234, 251,
                      268, 285, 302, 319, 336, 354, 371, 388, 405, 422, 439, 456};
  for (int n = 1; n <= 25; ++n) t.push_back({QString("Label%1").arg(n), "Panel1", {192, tops[n - 1], -1, 16}, true});
  return t;
}

TEST_F(MainWindow, IsBorderlessFixedAndPlaced) {
  EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(form->size(), QSize(800, 600));
  EXPECT_EQ(form->minimumSize(), QSize(800, 600));
  EXPECT_EQ(form->maximumSize(), QSize(800, 600));
  // The ClientArea check below expects a 1-pixel inset on every side of the 800×600 window.
  EXPECT_EQ(form->pos(), QPoint(129, 97));
  EXPECT_EQ(child("ClientArea")->geometry(), QRect(1, 1, 798, 598));
  EXPECT_EQ(form->windowTitle(), controls::programTitle());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // Expected only after activation, hence the wait above.
  EXPECT_EQ(qt_fixture::recorded().errors, QStringList{"Invalid filename"});  // no DB folder
}

TEST_F(MainWindow, EveryControlAtItsPlace) {
  for (const Place& p : layoutTable()) {
    SCOPED_TRACE(p.name.toStdString());
    QWidget* w = form->findChild<QWidget*>(p.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget()->objectName(), p.parent);
    EXPECT_EQ(w->pos(), p.geometry.topLeft());
    // A -1 in the table means the size comes from the caption, so it is not compared.
    if (p.geometry.width() >= 0) {
      EXPECT_EQ(w->width(), p.geometry.width());
    }
    if (p.geometry.height() >= 0) {
      EXPECT_EQ(w->height(), p.geometry.height());
    }
    // isVisibleTo judges visibility relative to the form, whatever the form's own state on screen.
    EXPECT_EQ(w->isVisibleTo(form.get()), p.visible);
  }
}

TEST_F(MainWindow, StackingOrderBackToFront) {
  QStringList expected = {"Image2", "Shape4"};
  for (int k = 6; k <= 12; ++k) expected << QString("Image%1").arg(k);
  for (int k = 1; k <= 7; ++k) expected << QString("punkt%1a").arg(k);
  for (int k = 1; k <= 7; ++k) expected << QString("Menu%1").arg(k);
  for (int k = 1; k <= 4; ++k) expected << QString("ppunkt%1").arg(k);
  expected << "Shape1" << "Shape2" << "Shape3" << "LabelPodScreenwotom" << "ImageShot";
  for (int n = 1; n <= 25; ++n) expected << QString("Label%1").arg(n);
  expected << "LabelAboutText" << "ImageLink" << "bsSkinStringGrid1" << "bsSkinScrollBar1" << "ScrollBox1"
           << "bsSkinScrollBar2";
  QStringList actual;
  // A widget's children list follows stacking order, last on top. Non-widget children are skipped.
  for (QObject* o : child("Panel1")->children()) {
    if (o->isWidgetType()) actual << o->objectName();
  }
  EXPECT_EQ(actual, expected);

  QStringList client;
  // Unfiltered here: ClientArea must hold exactly these three objects.
  for (QObject* o : child("ClientArea")->children()) client << o->objectName();
  EXPECT_EQ(client, (QStringList{"Image1", "Panel1", "Panel2"}));
}

// In the layout state each menu and tab shows its own object name, every list line reads "Label1",
// and only Label1 has the highlight colour.
TEST_F(MainWindow, LayoutCaptionsFontsAndColours) {
  for (int k = 1; k <= 7; ++k) {
    TextLabel* menu = label(QString("Menu%1").arg(k));
    EXPECT_EQ(menu->caption(), QString("Menu%1").arg(k));
    EXPECT_EQ(menu->font().pixelSize(), 16);
    EXPECT_TRUE(menu->font().bold());
    EXPECT_EQ(menu->fontColour(), QColor(43, 113, 196));
    EXPECT_EQ(menu->cursor().shape(), Qt::PointingHandCursor);
  }
  for (int k = 1; k <= 4; ++k) {
    TextLabel* tab = label(QString("ppunkt%1").arg(k));
    EXPECT_EQ(tab->caption(), QString("ppunkt%1").arg(k));
    EXPECT_EQ(tab->font().pixelSize(), 13);
    EXPECT_TRUE(tab->font().bold());
    EXPECT_EQ(tab->font().underline(), k == 1);
  }
  for (int n = 1; n <= 25; ++n) {
    TextLabel* line = label(QString("Label%1").arg(n));
    EXPECT_EQ(line->caption(), "Label1");
    EXPECT_EQ(line->font().pixelSize(), 13);
    EXPECT_EQ(line->fontColour(), n == 1 ? QColor(73, 168, 237) : QColor(Qt::black)) << n;
    EXPECT_EQ(line->maximumWidth(), 590);
  }
  EXPECT_EQ(label("LabelAbout")->caption(), "LabelAbout");
  EXPECT_EQ(label("LabelPodScreenwotom")->caption(), QString::fromUtf8("Нет скриншота"));
  EXPECT_EQ(child<controls::PictureBox>("ImageShot")->modes(),
            (picture::PictureModes{.center = true, .stretch = false, .proportional = true}));
}

TEST_F(MainWindow, BothTimersRunEvery500ms) {
  for (const char* name : {"Timer1", "Timer2"}) {
    auto* timer = child<QTimer>(name);
    EXPECT_TRUE(timer->isActive()) << name;
    EXPECT_EQ(timer->interval(), 500) << name;
  }
}

// PlaceTabs starts at 192 and puts each tab 20 pixels past the previous tab's right edge. With
// ppunkt1 of width w, ppunkt2 lands at 192 + w + 20.
TEST_F(MainWindow, PlaceTabsLeavesTwentyPixelGaps) {
  const QString captions[] = {"A", QString::fromUtf8("Очень длинное название вкладки"), "BB", "C"};
  for (int k = 0; k < 4; ++k) label(QString("ppunkt%1").arg(k + 1))->setCaption(captions[k]);
  form->PlaceTabs();
  EXPECT_EQ(label("ppunkt1")->x(), 192);
  for (int k = 2; k <= 4; ++k) {
    const TextLabel* before = label(QString("ppunkt%1").arg(k - 1));
    EXPECT_EQ(label(QString("ppunkt%1").arg(k))->x(), before->x() + before->width() + 20) << k;
  }
  // Shows the long caption really widened its tab, so the gap checks above ran with widths that
  // differ.
  EXPECT_GT(label("ppunkt2")->width(), 5 * label("ppunkt1")->width());
}

TEST_F(MainWindow, PlaceTabsWithAnEmptySecondTab) {
  label("ppunkt2")->setCaption("");
  label("ppunkt2")->resize(0, 16);
  form->PlaceTabs();
  const TextLabel* first = label("ppunkt1");
  // The zero-width tab still takes its 20-pixel gap, so ppunkt3 lands 40 past the first tab's
  // right edge.
  EXPECT_EQ(label("ppunkt3")->x(), first->x() + first->width() + 40);
  EXPECT_EQ(label("ppunkt2")->width(), 0);  // placing never changes a width
}

TEST_F(MainWindow, EmptyCaptionMeasuresAsASpace) {
  // Unlike the explicit resize(0, 16) in the test above, clearing the caption keeps a nonzero
  // width.
  label("ppunkt3")->setCaption("");
  EXPECT_GT(label("ppunkt3")->width(), 0);
}

// The content panel's background is drawn by code with the wordmark's picture over it: the
// gradient darkens towards the bottom right, the faint disc lightens the menu's column, and the
// wordmark's yellow bullet stands at the bottom left.
TEST_F(MainWindow, ContentBackgroundIsDrawn) {
  // grab renders the window to a pixmap. Points are given in Panel1's coordinates and mapped to
  // the form's.
  const QImage shot = form->grab().toImage();
  QWidget* panel = child("Panel1");
  auto at = [&](int x, int y) { return QColor(shot.pixel(panel->mapTo(form.get(), QPoint(x, y)))); };
  const QColor topLeft = at(100, 20), bottomRight = at(795, 485), onDisc = at(5, 300), bullet = at(23, 459);
  // Compares channels against loose bounds and against each other rather than exact colours.
  EXPECT_GT(topLeft.red(), 190);
  EXPECT_LT(topLeft.green(), 30);
  EXPECT_GT(topLeft.red(), bottomRight.red() + 20);
  EXPECT_GT(onDisc.green(), topLeft.green() + 8);
  EXPECT_GT(bullet.red(), 230);
  EXPECT_GT(bullet.green(), 170);
  EXPECT_LT(bullet.blue(), 60);
}

TEST_F(MainWindow, PressOnTheHeaderBandMovesTheWindow) {
  const QPoint start = form->pos();
  // y = 50 lies above Panel1, which starts at 111. Dragging by (40, 30) should move the window by
  // the same amount.
  QTest::mousePress(form.get(), Qt::LeftButton, {}, QPoint(300, 50));
  QTest::mouseMove(form.get(), QPoint(340, 80));
  QTest::mouseRelease(form.get(), Qt::LeftButton, {}, QPoint(340, 80));
  EXPECT_EQ(form->pos(), start + QPoint(40, 30));
}

struct PressCase {
  const char* where;
  const char* control;
  QPoint at;  // in the control
};

TEST_F(MainWindow, PressesOnTheContentAndTheCornerDoNotMove) {
  const PressCase cases[] = {{"thumbnail", "ImageShot", {100, 100}},
                             {"list line", "Label5", {5, 5}},
                             {"content background", "Image2", {600, 300}},
                             {"corner piece", "Image3", {45, 35}},
                             {"close glyph", "Image4", {3, 3}}};
  for (const PressCase& c : cases) {
    // The start is read for each case, so every press is judged on its own.
    const QPoint start = form->pos();
    QWidget* target = child(c.control);
    QTest::mousePress(target, Qt::LeftButton, {}, c.at);
    QTest::mouseMove(target, c.at + QPoint(30, 30));
    QTest::mouseRelease(target, Qt::LeftButton, {}, c.at + QPoint(30, 30));
    EXPECT_EQ(form->pos(), start) << c.where;
  }
}

TEST_F(MainWindow, CloseGlyphEndsTheEventLoop) {
  // Queued so the click runs inside exec(). QCoreApplication::exit does nothing when no event loop
  // is running.
  QTimer::singleShot(0, form.get(), [this] { QTest::mouseClick(child("Image5"), Qt::LeftButton, {}, QPoint(7, 6)); });
  bool timedOut = false;
  QTimer guard;  // ends with the test, so it can never fire later
  guard.setSingleShot(true);
  // After 5 seconds the loop ends with code 1, so a close glyph that does nothing fails the test
  // instead of hanging it.
  QObject::connect(&guard, &QTimer::timeout, [&] {
    timedOut = true;
    qApp->exit(1);
  });
  guard.start(5000);
  // Only the close path ends the loop with 0.
  EXPECT_EQ(qApp->exec(), 0);
  EXPECT_FALSE(timedOut);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindow, MinimiseGlyphMinimises) {
  QTest::mouseClick(child("Image4"), Qt::LeftButton, {}, QPoint(7, 6));
  EXPECT_TRUE(form->isMinimized());
  // Restoring must bring the window back to its original place.
  form->showNormal();
  EXPECT_EQ(form->pos(), QPoint(129, 97));
}

TEST_F(MainWindow, LinkOpensThePublisherAddress) {
  QTest::mouseClick(child("ImageLink"), Qt::LeftButton, {}, QPoint(50, 7));
  EXPECT_EQ(qt_fixture::recorded().addresses, QStringList{main_window::PublisherWebAddress});
}

TEST_F(MainWindow, TabsBlinkUntilTheMouseMovesOverOne) {
  const QColor light(169, 196, 224), rest(17, 108, 193);
  auto* timer1 = child<QTimer>("Timer1");
  auto* timer2 = child<QTimer>("Timer2");
  // Timer1 lights ppunkt3 and hands over to Timer2, which restores the resting colour and hands
  // back, so exactly one timer runs at a time.
  form->Timer1Timer();
  EXPECT_EQ(label("ppunkt3")->fontColour(), light);
  EXPECT_FALSE(timer1->isActive());
  EXPECT_TRUE(timer2->isActive());
  form->Timer2Timer();
  EXPECT_EQ(label("ppunkt3")->fontColour(), rest);
  EXPECT_TRUE(timer1->isActive());
  EXPECT_FALSE(timer2->isActive());
  // Lights the tab again first, so the test shows that stopping also restores every tab's resting
  // colour.
  form->Timer1Timer();
  QTest::mouseMove(label("ppunkt2"), QPoint(3, 3));
  EXPECT_FALSE(timer1->isActive());
  EXPECT_FALSE(timer2->isActive());
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(label(QString("ppunkt%1").arg(k))->fontColour(), rest);
}

// Moving text needs a way to stop it that the keyboard has too: a tab chosen by Ctrl+Tab.
TEST_F(MainWindow, TabsStopBlinkingWhenATabIsChosenFromTheKeyboard) {
  auto* timer1 = child<QTimer>("Timer1");
  auto* timer2 = child<QTimer>("Timer2");
  form->Timer1Timer();
  ASSERT_TRUE(timer2->isActive());
  // Sent to the window handle so Qt dispatches it like a real key press.
  QTest::keyClick(form->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_FALSE(timer1->isActive());
  EXPECT_FALSE(timer2->isActive());
  EXPECT_EQ(label("ppunkt3")->fontColour(), QColor(17, 108, 193));
}

TEST_F(MainWindow, ScreenReadersGetTheTexts) {
  // Returns an empty name when a widget has no accessible interface.
  auto name = [](QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
  };
  label("Label3")->setCaption(QString::fromUtf8("Шахматы"));
  label("Label3")->setHint(QString::fromUtf8("Шахматы с компьютером"));
  EXPECT_EQ(name(label("Label3")), QString::fromUtf8("Шахматы"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(label("Label3"))->text(QAccessible::Description),
            QString::fromUtf8("Шахматы с компьютером"));
  EXPECT_EQ(name(label("Menu2")), "Menu2");
  // The picture controls must also have a non-empty accessible name.
  for (const char* button : {"Image4", "Image5", "ImageLink", "ImageShot"}) EXPECT_FALSE(name(child(button)).isEmpty()) << button;
  QAccessibleInterface* line = QAccessible::queryAccessibleInterface(label("Label3"));
  // The accessible rect is in global screen coordinates.
  EXPECT_EQ(line->rect().topLeft(), label("Label3")->mapToGlobal(QPoint(0, 0)));
}

}  // namespace
