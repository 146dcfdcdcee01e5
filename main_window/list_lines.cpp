// The 25 list lines over the row model: reloading, choosing, marking, and the handlers of the
// lines and of the grid.
#include <QAccessible>
#include <QCursor>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <utility>

#include "controls/error_box.h"
#include "controls/release_scroll_bar.h"
#include "controls/tcolor.h"
#include "controls/text_label.h"
#include "item_list/grid_widget.h"
#include "main_window/disc_text.h"
#include "main_window/main_window.h"
#include "main_window/window_search.h"

namespace main_window {
namespace {

constexpr int kPlainColour = 26;          // RGB 26, 0, 0

item_list::GridKey gridKey(int key) {
  switch (key) {
    case Qt::Key_Up: return item_list::GridKey::Up;
    case Qt::Key_Down: return item_list::GridKey::Down;
    case Qt::Key_PageUp: return item_list::GridKey::PageUp;
    case Qt::Key_PageDown: return item_list::GridKey::PageDown;
    case Qt::Key_Home: return item_list::GridKey::Home;
    case Qt::Key_End: return item_list::GridKey::End;
    case Qt::Key_Left: return item_list::GridKey::Left;
    case Qt::Key_Right: return item_list::GridKey::Right;
    default: return item_list::GridKey::Other;
  }
}

}  // namespace

void TForm1::connectList() {
  grid_.onClick = [this] { bsSkinStringGrid1Click(); };
  grid_.onTopLeftChanged = [this] { bsSkinStringGrid1TopLeftChanged(); };
  grid_.onScrollChanged = [this] { followGridScroll(); };
  for (int n = 1; n <= kLines; ++n) {
    controls::TextLabel* line = c_.lines[n - 1];
    connect(line, &controls::TextLabel::clicked, this, [this, n] { LabelClick(n); });
    connect(line, &controls::TextLabel::doubleClicked, this, [this, n] { LabelDblClick(n); });
    connect(line, &controls::TextLabel::mouseDown, this, [this, n](Qt::MouseButton button) {
      if (button != Qt::RightButton || !lineHasRow(n)) return;
      ChooseLine(n);
      openItemMenu(QCursor::pos());
    });
  }
  connect(c_.bsSkinStringGrid1, &item_list::GridWidget::keyDown, this, &TForm1::bsSkinStringGrid1KeyDown);
  connect(c_.bsSkinStringGrid1, &item_list::GridWidget::textTyped, this, &TForm1::bsSkinStringGrid1TypeAhead);
  connect(c_.bsSkinStringGrid1, &item_list::GridWidget::wheelTurned, this,
          [this](int notches) { asOneChoice([&] { grid_.Wheel(notches); }); });
  controls::ReleaseScrollBar* bar = c_.bsSkinScrollBar1;
  bar->setSingleStep(1);
  bar->setPageStep(item_list::RowModel::kPage);
  // The arrows set the top row at once; the thumb and the track where the button is let go.
  connect(bar, &controls::ReleaseScrollBar::positionChosen, this, [this](int top) {
    controls::guarded([&] {
      if (top != grid_.TopRow()) asOneChoice([&] { grid_.SetTopRow(top); });
      c_.bsSkinStringGrid1->setFocus();
    });
  });
}

// The scroll bar shows exactly while the top row can move, its thumb at the top row.
void TForm1::followGridScroll() {
  QScrollBar* bar = c_.bsSkinScrollBar1;
  const QSignalBlocker quiet(bar);
  bar->setRange(0, grid_.MaxTopRow());
  bar->setValue(grid_.TopRow());
  bar->setVisible(grid_.ScrollBarVisible());
  // A long title stops short of the scroll bar, where it shows, rather than being drawn over it.
  const int toBar = bar->mapTo(this, QPoint()).x() - c_.lines[0]->mapTo(this, QPoint()).x() - 1;
  const int room = grid_.ScrollBarVisible() ? toBar : kLineMaximumWidth;
  for (controls::TextLabel* line : c_.lines) {
    if (line->maximumWidth() == room) continue;
    line->setMaximumWidth(room);
    line->fitToCaption();
  }
}

void TForm1::ReloadList() {
  {
    const ChoiceInProgress choice(*this);
    // Row 0 first: moving the row there brings the top row along in the same move, so the row
    // model's events choose line 1 and never the line the old row would land on.
    if (grid_.Row() != 0) grid_.SetRow(0);
    grid_.SetTopRow(0);
    grid_.ClearCells();
    const int count = catalogue_.ItemCount(CurrentCategory);
    grid_.SetRowCount(count);
    for (int i = 1; i <= count; ++i) grid_.SetCell(i - 1, catalogue_.Title(CurrentCategory, i));
    RefreshLines();
    bsSkinStringGrid1Click();
  }
  completeChoice();
}

void TForm1::RefreshLines() {
  for (int n = 1; n <= kLines; ++n) {
    const QString text = discText(grid_.Cell(grid_.TopRow() + n - 1));
    c_.lines[n - 1]->setCaption(text);
    // Where the line stands in the whole category, which the 25 lines alone do not tell; a find
    // says where it lives too.
    const int item = grid_.TopRow() + n;
    const FoundItems* finds = searchFinds();
    const int count = finds ? static_cast<int>(finds->size()) : grid_.RowCount();
    QString place = item <= count ? QString::fromUtf8("%1 из %2").arg(item).arg(count) : QString();
    if (finds && item <= count) {
      const QString where = whereItLives(itemOfRow(item - 1).category);
      c_.lines[n - 1]->setHint(where);
      place = where + QStringLiteral(", ") + place;
    } else {
      c_.lines[n - 1]->setHint(text);
    }
    c_.lines[n - 1]->setAccessibleDescription(place);
  }
}

TForm1::ChoiceInProgress::ChoiceInProgress(TForm1& form) : form_(form) { ++form_.choicesInProgress_; }

TForm1::ChoiceInProgress::~ChoiceInProgress() { --form_.choicesInProgress_; }

// What went wrong while choosing is shown once the outermost choice is complete: the line
// marked and the row in place.
void TForm1::completeChoice() {
  if (choicesInProgress_ > 0) return;
  if (std::exchange(chosenSinceAnnounced_, false)) announceChoice();
  const QStringList failures = std::exchange(deferredFailures_, {});
  for (const QString& failure : failures) controls::reportError(failure);
}

// A screen reader speaks the chosen line: focused while the list has the focus, else selected.
void TForm1::announceChoice() {
  const int line = lineOfRow();
  if (!line) return;  // scrolled out of view: nothing is chosen anew
  QAccessibleEvent event(c_.lines[line - 1],
                         c_.bsSkinStringGrid1->hasFocus() ? QAccessible::Focus : QAccessible::Selection);
  QAccessible::updateAccessibility(&event);
}

// Typing the start of a title moves the row as a key's move does.
void TForm1::bsSkinStringGrid1TypeAhead(const QString& text) {
  if (text == QLatin1String(" ") && !typeAheadUnderWay()) {
    playOrStopMelody();
    return;
  }
  const long long since = sinceLastTyped_.isValid() ? sinceLastTyped_.restart() : (sinceLastTyped_.start(), -1);
  const int row = typeAhead_.type(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                      static_cast<size_t>(text.size())),
                                  since, QApplication::keyboardInputInterval(), grid_);
  if (row >= 0) asOneChoice([&] { grid_.SetRow(row); });
}

void TForm1::ChooseLine(int line) {
  {
    const ChoiceInProgress choice(*this);
    chosenSinceAnnounced_ = true;
    SelectedLine = line;
    ShowItemDetails();
    MarkChosenLine();
  }
  completeChoice();
}

void TForm1::MarkChosenLine() {
  ResetLineMarks();
  controls::TextLabel* chosen = c_.lines[SelectedLine - 1];
  chosen->setFontColour(controls::tColor(kAmber));
  chosen->setFontStyle(true);
  chosen->setAccessibleCurrent(true);
  grid_.SetRow(grid_.TopRow() + SelectedLine - 1);  // where it is already, nothing more happens
}

void TForm1::ResetLineMarks() {
  for (controls::TextLabel* line : c_.lines) {
    line->setFontColour(controls::tColor(kPlainColour));
    line->setFontStyle(false);
    line->setAccessibleCurrent(false);
  }
}

void TForm1::SetLineCursors() {
  for (controls::TextLabel* line : c_.lines) line->setCursor(Qt::PointingHandCursor);
}

// A line below the last row shows nothing: a click or a double click on it does nothing.
bool TForm1::lineHasRow(int line) const {
  const int row = grid_.TopRow() + line - 1;
  const FoundItems* finds = searchFinds();
  return finds ? static_cast<size_t>(row) < finds->size() : row < grid_.RowCount();
}

void TForm1::LabelClick(int line) {
  if (lineHasRow(line)) ChooseLine(line);
}

void TForm1::LabelDblClick(int line) {
  if (!lineHasRow(line)) return;
  if (searching()) {
    goToFind();
  } else {
    OpenItem();
  }
}

// The line that shows the current row, or 0 while the row is scrolled out of view.
int TForm1::lineOfRow() const {
  const int line = grid_.Row() - grid_.TopRow() + 1;
  return line >= 1 && line <= kLines ? line : 0;
}

void TForm1::bsSkinStringGrid1Click() {
  if (const int line = lineOfRow()) ChooseLine(line);
}

void TForm1::bsSkinStringGrid1TopLeftChanged() {
  RefreshLines();
  if (const int line = lineOfRow()) {
    ChooseLine(line);
  } else {
    ResetLineMarks();
  }
}

void TForm1::bsSkinStringGrid1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (const int line = lineOfRow()) LabelDblClick(line);
    return;
  }
  if (key == Qt::Key_Menu || (key == Qt::Key_F10 && (modifiers & Qt::ShiftModifier))) {
    openItemMenuAtChoice();
    return;
  }
  asOneChoice([&] { grid_.Key(gridKey(key), modifiers & Qt::ControlModifier); });
}

}  // namespace main_window
