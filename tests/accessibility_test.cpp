// What a screen reader sees of the window, through Qt's accessibility as AT-SPI reads it: roles,
// names, states, the press action, the events that follow each choice, and the dialogs.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include "controls/error_box.h"
#include "main_window/screenshot_window.h"
#include "window_fixture.h"

namespace {

using window_fixture::LivingWindow;

QAccessibleInterface* accessible(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

class Accessibility : public LivingWindow {
 protected:
  void SetUp() override { openWithItems({{1, 30}, {8, 3}, {9, 4}}); }
  QWidget* child(const char* name) const { return form_->findChild<QWidget*>(QString::fromLatin1(name)); }
  QAccessibleInterface* of(const char* name) const { return accessible(child(name)); }
  QString caption(const char* name) const { return of(name)->text(QAccessible::Name); }
  void press(const char* name) {
    QAccessibleActionInterface* actions = of(name)->actionInterface();
    ASSERT_NE(actions, nullptr) << name;
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction())) << name;
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  }
};

TEST_F(Accessibility, RolesAndNames) {
  struct Expected {
    const char* control;
    QAccessible::Role role;
    const char* name;
  };
  const Expected expected[] = {
      {"Menu1", QAccessible::PageTab, "Caption 1"},   {"Menu7", QAccessible::PageTab, "Caption 37"},
      {"ppunkt1", QAccessible::PageTab, "Caption 2"}, {"ppunkt4", QAccessible::PageTab, "Caption 5"},
      {"bsSkinStringGrid1", QAccessible::List, "Caption 1, Caption 2"},  // the section and the tab
      {"Label1", QAccessible::ListItem, "Item 001"},  {"Label25", QAccessible::ListItem, "Item 025"},
      {"Image4", QAccessible::Button, "Свернуть"},    {"Image5", QAccessible::Button, "Закрыть"},
      {"ImageLink", QAccessible::Button, "Сайт издателя"},
      {"ImageShot", QAccessible::Graphic, "Снимок экрана: Item 001"},
      {"LabelPodScreenwotom", QAccessible::StaticText, "Нет скриншота"},
      {"LabelAbout", QAccessible::StaticText, "About 001"},
  };
  for (const Expected& e : expected) {
    QAccessibleInterface* a = of(e.control);
    ASSERT_NE(a, nullptr) << e.control;
    EXPECT_EQ(a->role(), e.role) << e.control;
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(e.name)) << e.control;
  }
  EXPECT_TRUE(of("Menu3")->text(QAccessible::Description).contains("Alt+3"));
  EXPECT_TRUE(of("ppunkt2")->text(QAccessible::Description).contains("Ctrl+Tab"));
  EXPECT_EQ(of("LabelAbout")->text(QAccessible::Description), "About 001");  // the hint
  // A line keeps its whole title, however wide the line is cut on the screen.
  EXPECT_EQ(of("Label1")->rect().topLeft(), child("Label1")->mapToGlobal(QPoint(0, 0)));
}

// The window is a frame named by the program's title; the pictures drawn for the look alone are
// nowhere in the tree.
TEST_F(Accessibility, TheWindowIsAFrameWithoutDecorations) {
  QAccessibleInterface* window = accessible(form_.get());
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), controls::programTitle());
  std::vector<QString> decorations;
  std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* a) {
    for (int i = 0; i < a->childCount(); ++i) {
      QAccessibleInterface* c = a->child(i);
      ASSERT_NE(c, nullptr);
      if (controls::isDecorative(qobject_cast<QWidget*>(c->object()))) decorations.push_back(c->object()->objectName());
      if (c->role() == QAccessible::Client && c->childCount() == 0) decorations.push_back("filler " + c->object()->objectName());
      visit(c);
    }
  };
  visit(window);
  EXPECT_TRUE(decorations.empty()) << QStringList(decorations.begin(), decorations.end()).join(", ").toStdString();
  int pictures = 0;
  for (const auto* box : form_->findChildren<controls::PictureBox*>()) pictures += controls::isDecorative(box);
  EXPECT_EQ(pictures, 17);  // the header, the content's and the corner's backgrounds, 7 pills, 7 markers
  EXPECT_FALSE(controls::isDecorative(child("ImageShot")));
  EXPECT_EQ(of("Panel1")->parent()->parent()->object(), form_.get());
}

TEST_F(Accessibility, TheListHoldsItsLinesAndTheTreeStaysATree) {
  QAccessibleInterface* list = of("bsSkinStringGrid1");
  ASSERT_EQ(list->childCount(), 25);
  EXPECT_EQ(list->child(1)->object(), child("Label2"));
  EXPECT_EQ(list->indexOfChild(of("Label2")), 1);
  EXPECT_EQ(of("Label2")->parent()->object(), child("bsSkinStringGrid1"));
  // The panel lists its other controls, but not the lines: they are the list's.
  QAccessibleInterface* panel = of("Panel1");
  bool listFound = false;
  for (int i = 0; i < panel->childCount(); ++i) {
    QObject* object = panel->child(i)->object();
    EXPECT_NE(object, child("Label2"));
    listFound |= object == child("bsSkinStringGrid1");
    EXPECT_EQ(panel->indexOfChild(panel->child(i)), i);
  }
  EXPECT_TRUE(listFound);
  // The list stands where its lines stand, though its focus holder takes no room.
  EXPECT_TRUE(list->rect().contains(of("Label25")->rect()));
}

TEST_F(Accessibility, StatesFollowTheChoices) {
  auto state = [&](const char* name) { return of(name)->state(); };
  EXPECT_TRUE(state("bsSkinStringGrid1").focused);
  EXPECT_TRUE(state("Label1").selected);
  EXPECT_TRUE(state("Label1").focused);
  EXPECT_FALSE(state("Label2").selected);
  EXPECT_EQ(of("bsSkinStringGrid1")->focusChild()->object(), child("Label1"));
  EXPECT_TRUE(state("Menu1").selected);
  EXPECT_TRUE(state("ppunkt1").selected);

  key(Qt::Key_Down);
  EXPECT_TRUE(state("Label2").focused);
  EXPECT_FALSE(state("Label1").selected);
  key(Qt::Key_Down, Qt::ControlModifier);
  key(Qt::Key_Down, Qt::ControlModifier);  // the chosen row scrolled out of view: nothing marked
  EXPECT_EQ(of("bsSkinStringGrid1")->focusChild(), nullptr);

  press("Menu3");  // section 3 enters on tab 2; its tab 4 has no caption and no width
  EXPECT_TRUE(state("Menu3").selected);
  EXPECT_FALSE(state("Menu1").selected);
  EXPECT_TRUE(state("ppunkt2").selected);
  EXPECT_TRUE(state("ppunkt4").invisible);
  EXPECT_TRUE(state("Label4").invisible);  // category 8 has three items: line 4 shows nothing
  EXPECT_FALSE(state("Label3").invisible);
}

TEST_F(Accessibility, PressRunsWhatAClickRuns) {
  press("Menu3");
  EXPECT_EQ(form().CurrentSection, 3);
  EXPECT_EQ(form().CurrentCategory, 8);
  press("ppunkt3");
  EXPECT_EQ(form().CurrentCategory, 9);
  EXPECT_EQ(form().findChild<QWidget*>("Shape1")->width(), 604);
  press("ppunkt1");  // the pictures folder
  EXPECT_EQ(qt_fixture::recorded().discPaths, std::vector<std::string>{".\\Data\\Pictures\\"});
  press("ImageLink");
  EXPECT_EQ(qt_fixture::recorded().addresses.size(), 1);
  EXPECT_EQ(of("Label2")->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()), false);
}

struct PressCase {
  const char* name;
  const char* control;
  std::function<void(main_window::TForm1&, const testing_disc::TempDisc&)> prepare;
  bool offered;  // the press is among the actions, as a click could land there
  const char* after;  // the window's state once the press has run
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressActions : public Accessibility, public testing::WithParamInterface<PressCase> {
 protected:
  // Section, category, whether a viewer was opened, the messages and paths shown so far.
  std::string state() const {
    const auto& r = qt_fixture::recorded();
    return "section " + std::to_string(form_->CurrentSection) + ", category " + std::to_string(form_->CurrentCategory) +
           (form_->Form2 || viewerOpened ? ", viewer" : "") + (r.errors.isEmpty() ? "" : ", error " + r.errors.join("+").toStdString()) +
           (r.discPaths.empty() ? "" : ", opened " + r.discPaths.front()) + (r.addresses.isEmpty() ? "" : ", web");
  }
  bool viewerOpened = false;
};

// A press does what a click on that spot does, after the call has returned; nothing at all where
// no click could land.
TEST_P(PressActions, DoWhatAClickDoesOnceTheCallHasReturned) {
  disc.write("Data/Java/Data/F001/foto.jpg", window_fixture::jpeg({64, 48}));
  GetParam().prepare(*form_, disc);
  QAccessibleActionInterface* actions = of(GetParam().control)->actionInterface();
  ASSERT_NE(actions, nullptr);
  EXPECT_EQ(actions->actionNames().contains(QAccessibleActionInterface::pressAction()), GetParam().offered);

  // Whatever modal window the press opens is closed again, after a look at what it is.
  QTimer closer;
  int modalWindows = 0;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      ++modalWindows;
      viewerOpened |= qobject_cast<main_window::TForm2*>(modal) != nullptr;
      modal->close();
    }
  });
  closer.start(5);
  const std::string before = state();
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(state(), before) << "the handler ran inside the call";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  QTest::qWait(60);
  EXPECT_EQ(state(), GetParam().after);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Accessibility, PressActions,
    testing::Values(
        PressCase{"section", "Menu3", [](auto&, auto&) {}, true, "section 3, category 8"},
        PressCase{"tab", "ppunkt2", [](auto&, auto&) {}, true, "section 1, category 2"},
        PressCase{"tab_of_width_0", "ppunkt4",
                  [](main_window::TForm1& w, auto&) { QTest::keyClick(w.windowHandle(), Qt::Key_3, Qt::AltModifier); }, false,
                  "section 3, category 8"},
        PressCase{"tab_without_caption", "ppunkt3",
                  [](main_window::TForm1& w, auto&) { w.findChild<controls::TextLabel*>("ppunkt3")->setCaption(QString()); }, false,
                  "section 1, category 1"},
        PressCase{"hidden_thumbnail", "ImageShot", [](auto&, auto&) {}, false, "section 1, category 1"},
        PressCase{"thumbnail_opens_the_modal_viewer", "ImageShot",
                  [](main_window::TForm1& w, const testing_disc::TempDisc& disc) {
                    disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({80, 60}));
                    QTest::keyClick(w.windowHandle(), Qt::Key_Down);
                    QTest::keyClick(w.windowHandle(), Qt::Key_Up);
                  },
                  true, "section 1, category 1, viewer"},
        PressCase{"viewer_raising_an_error_box", "ImageShot",
                  [](main_window::TForm1& w, const testing_disc::TempDisc& disc) {
                    disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({80, 60}));
                    QTest::keyClick(w.windowHandle(), Qt::Key_Down);
                    QTest::keyClick(w.windowHandle(), Qt::Key_Up);
                    disc.write("Data/Java/Data/F001/foto.jpg", "broken");
                  },
                  true, "section 1, category 1, viewer, error Not a JPEG file: starts with 0x62 0x72: Data/Java/Data/F001/foto.jpg"},
        PressCase{"publisher_link", "ImageLink", [](auto&, auto&) {}, true, "section 1, category 1, web"},
        PressCase{"list_line", "Label2", [](auto&, auto&) {}, false, "section 1, category 1"}),
    [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

// The events Qt hands to a screen reader, as "Kind name" lines: Focus, Selection, NameChanged.
class EventLog {
 public:
  EventLog() : platform_(QGuiApplicationPrivate::platformIntegration()->accessibility()) {
    // Qt hands events on only while a screen reader listens; offscreen nobody tells it one does.
    wasActive_ = platform_->isActive();
    platform_->setActive(true);
    log_ = &lines_;
    previous_ = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
      const char* kind = event->type() == QAccessible::Focus       ? "Focus"
                         : event->type() == QAccessible::Selection ? "Selection"
                         : event->type() == QAccessible::NameChanged ? "NameChanged"
                                                                     : nullptr;
      auto* widget = qobject_cast<QWidget*>(event->object());
      if (!kind || !widget) return;
      QAccessibleInterface* a = accessible(widget);
      if (event->type() == QAccessible::NameChanged && a->role() != QAccessible::List) return;  // the list's only
      *log_ << QString::fromLatin1(kind) + " " + a->text(QAccessible::Name);
    });
  }
  ~EventLog() {
    QAccessible::installUpdateHandler(previous_);
    platform_->setActive(wasActive_);
  }
  // What was raised since the last look, joined by " | ".
  std::string take() { return std::exchange(lines_, {}).join(" | ").toStdString(); }

 private:
  static inline QStringList* log_ = nullptr;
  QPlatformAccessibility* platform_;
  bool wasActive_ = false;
  QAccessible::UpdateHandler previous_ = nullptr;
  QStringList lines_;
};

// Every choice tells the screen reader which line is chosen, once.
TEST_F(Accessibility, EachChoiceRaisesOneFocusEvent) {
  EventLog log;
  key(Qt::Key_Down);
  EXPECT_EQ(log.take(), "Focus Item 002");
  key(Qt::Key_PageDown);
  EXPECT_EQ(log.take(), "Focus Item 026");
  QTest::mouseClick(line(3), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(log.take(), "Focus Item 008");  // the top row stopped at 5: line 3 shows item 8
  key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(log.take(), "Focus Item 030");
  key(Qt::Key_End, Qt::ControlModifier);  // where it is already: no choice, nothing said
  EXPECT_EQ(log.take(), "");
}

// After a section or a tab chosen from the keyboard, the reader hears where the list now is,
// then the title.
TEST_F(Accessibility, SectionAndTabChangesAreSaidBeforeTheTitle) {
  EventLog log;
  key(Qt::Key_3, Qt::AltModifier);
  const QString where = caption("Menu3") + ", " + caption("ppunkt2");
  EXPECT_EQ(of("bsSkinStringGrid1")->text(QAccessible::Name), where);
  EXPECT_EQ(log.take(), ("NameChanged " + where + " | Selection " + caption("Menu3") + " | Selection " +
                         caption("ppunkt2") + " | Focus Item 001").toStdString());
  key(Qt::Key_Tab, Qt::ControlModifier);
  const QString next = caption("Menu3") + ", " + caption("ppunkt3");
  EXPECT_EQ(log.take(), ("NameChanged " + next + " | Selection " + caption("Menu3") + " | Selection " +
                         caption("ppunkt3") + " | Focus Item 001").toStdString());
}

// Each line tells where it stands in the whole category; it reads as focused only while the list
// has the keyboard focus.
TEST_F(Accessibility, LinesTellTheirPlaceAndFocusOnlyWithTheList) {
  EXPECT_EQ(of("Label1")->text(QAccessible::Description), QString::fromUtf8("1 из 30"));
  EXPECT_EQ(of("Label25")->text(QAccessible::Description), QString::fromUtf8("25 из 30"));
  key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(of("Label25")->text(QAccessible::Description), QString::fromUtf8("30 из 30"));
  EXPECT_TRUE(of("Label25")->state().focused);

  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  EXPECT_FALSE(of("Label25")->state().focused);
  EXPECT_TRUE(of("Label25")->state().selected);
  elsewhere.close();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  EXPECT_TRUE(of("Label25")->state().focused);
}

TEST_F(Accessibility, TheErrorBoxReadsAsADialogWithItsText) {
  controls::MessageBoxReporter box;
  QAccessible::Role role = QAccessible::NoRole;
  QString texts;
  QTimer::singleShot(0, [&] {
    QWidget* shown = QApplication::activeModalWidget();
    ASSERT_NE(shown, nullptr);
    QAccessibleInterface* a = accessible(shown);
    role = a->role();
    texts = a->text(QAccessible::Name) + " | " + a->text(QAccessible::Value) + " | " + a->text(QAccessible::Description);
    for (int i = 0; i < a->childCount(); ++i) texts += " | " + a->child(i)->text(QAccessible::Name);
    qobject_cast<QMessageBox*>(shown)->accept();
  });
  box.report("File not found");
  EXPECT_TRUE(role == QAccessible::Dialog || role == QAccessible::AlertMessage) << role;
  EXPECT_TRUE(texts.contains("File not found.")) << texts.toStdString();
  EXPECT_TRUE(texts.contains(controls::programTitle())) << texts.toStdString();
}

}  // namespace
