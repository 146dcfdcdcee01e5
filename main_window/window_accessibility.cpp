// What a screen reader is told of the window: the sections and tabs as page tabs with a press
// action and their keys, the list lines as the list's items, the corner glyphs and the link as
// buttons, the reader's text with plain line breaks. None of it changes what the window shows.
#include "controls/picture_box.h"
#include "controls/text_label.h"
#include "item_list/grid_widget.h"
#include "main_window/keyboard_help.h"
#include "main_window/main_window.h"
#include "main_window/reader_view.h"

namespace main_window {
namespace {

// The window reads as a frame named by the program's title, and the area inside its 1-pixel
// frame as a pane; both leave out the pictures drawn for the look alone.
QAccessibleInterface* windowInterfaces(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (className == QLatin1String(TForm1::staticMetaObject.className())) {
    return controls::containerInterface(widget, QAccessible::Window);
  }
  if (className == QLatin1String("QWidget") && object->objectName() == QLatin1String("ClientArea")) {
    return controls::containerInterface(widget, QAccessible::Pane);
  }
  if ((className == QLatin1String("QPlainTextEdit") || className == QLatin1String("QTextEdit")) &&
      object->objectName() == QLatin1String("ReaderText")) {
    return readerTextInterface(static_cast<QAbstractScrollArea*>(widget));
  }
  return nullptr;
}

}  // namespace

// The list is named by the section and the tab it shows ("Мелодии, Классика"), and the chosen
// section and tab say so: after Alt+N or Ctrl+Tab the reader tells where the list now is, before
// the title it focuses.
void TForm1::announceSectionAndTab() {
  QStringList where;
  for (const controls::TextLabel* label : {c_.menus[CurrentSection - 1], c_.tabs[lastTab_ - 1]}) {
    if (!label->caption().trimmed().isEmpty()) where << label->caption().trimmed();
  }
  const QString name = where.isEmpty() ? QString::fromUtf8("Список") : where.join(QStringLiteral(", "));
  if (c_.bsSkinStringGrid1->accessibleName() != name) c_.bsSkinStringGrid1->setAccessibleName(name);
  for (QWidget* chosen : {static_cast<QWidget*>(c_.menus[CurrentSection - 1]), static_cast<QWidget*>(c_.tabs[lastTab_ - 1])}) {
    QAccessibleEvent selection(chosen, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
  }
}

void TForm1::describeForScreenReaders() {
  static const bool registered = (QAccessible::installFactory(windowInterfaces), true);
  (void)registered;
  for (int n = 1; n <= kSections; ++n) {
    controls::TextLabel* menu = c_.menus[n - 1];
    menu->setAccessibleRole(QAccessible::PageTab);
    menu->setAccessibleDescription(QString::fromUtf8("Раздел %1, клавиши %2").arg(n).arg(sectionShortcut(n)));
    menu->setPressAction([this, n] { chooseSectionByKey(n); });
    menu->setAccessibleCurrent(n == CurrentSection);
  }
  void (TForm1::*const handlers[])() = {&TForm1::ppunkt1Click, &TForm1::ppunkt2Click, &TForm1::ppunkt3Click,
                                        &TForm1::ppunkt4Click};
  for (int k = 1; k <= kTabs; ++k) {
    controls::TextLabel* tab = c_.tabs[k - 1];
    tab->setAccessibleRole(QAccessible::PageTab);
    tab->setAccessibleDescription(QString::fromUtf8("Вкладка %1, клавиши %2").arg(k).arg(tabShortcuts()));
    tab->setPressAction([this, handler = handlers[k - 1]] { (this->*handler)(); });
    tab->setAccessibleCurrent(k == 1);  // underlined as laid out
  }

  QList<QWidget*> lines;
  for (controls::TextLabel* line : c_.lines) {
    line->setAccessibleRole(QAccessible::ListItem);
    line->setAccessibleList(c_.bsSkinStringGrid1);
    lines << line;
  }
  c_.bsSkinStringGrid1->setLines(lines);
  c_.bsSkinStringGrid1->setAccessibleName(QString::fromUtf8("Список"));

  c_.ImageLink->setAccessibleDescription(QString::fromUtf8("Клавиши Alt+Home"));
  c_.ImageShot->setAccessibleDescription(QString::fromUtf8("Открыть снимок, клавиша F3"));
  for (controls::PictureBox* button : {c_.Image4, c_.Image5, c_.ImageLink}) {
    button->setAccessibleRole(QAccessible::Button);
    button->setPressAction([button] { emit button->clicked(); });
  }
  c_.ImageShot->setPressAction([this] {
    ImageShotMouseMove();
    ImageShotClick();
  });
}

}  // namespace main_window
