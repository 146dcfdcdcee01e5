// The item's note on the thumbnail pane: one word at a time on what became of the chosen item's
// melody, text or copy, the newest, until the next choice.
#include "controls/panel.h"
#include "controls/text_label.h"
#include "main_window/design_font.h"
#include "main_window/java_facts.h"
#include "main_window/main_window.h"
#include "main_window/note_look.h"

namespace main_window {
namespace {

constexpr int kNoteRight = 784;          // the thumbnail pane's inner right edge, and the wide list's
constexpr int kNoteBottom = 256;         // a little above the thumbnail pane's bottom
constexpr int kNoteAboveJavaLine = 238;  // just above the Java line (java_facts.cpp), where it shows
constexpr int kWideNoteBottom = 473;     // the wide list's, where there is no thumbnail pane

}  // namespace

// The note: in the look of the words on the thumbnail pane, at its lower right
// (the list's, in the wide layout).
void TForm1::showItemNote(const QString& text, const QString& spoken, const QString& hint) {
  if (!itemNote_) {
    itemNote_ = new controls::TextLabel(c_.Panel1);
    itemNote_->setObjectName(QStringLiteral("ItemNote"));
    itemNote_->setFont(designFont(11, true));
    itemNote_->setLineHeight(20);
    itemNote_->setMaximumWidth(280);
    itemNote_->setStyleSheet(noteStyleSheet());
  }
  // The name first: a screen reader hears it changed, and the caption's change then says nothing more.
  itemNote_->setAccessibleName(spoken);
  itemNote_->setCaption(text);
  itemNote_->setHint(hint);
  placeItemNote();
  itemNote_->raise();
  itemNote_->show();
}

// Where it hides no other words: above the Java line while that shows.
void TForm1::placeItemNote() {
  if (!itemNote_) return;
  const bool javaLine = javaFacts_ && !javaFacts_->line().isEmpty();
  const int bottom = wideLayout_ ? kWideNoteBottom : javaLine ? kNoteAboveJavaLine : kNoteBottom;
  itemNote_->move(kNoteRight - itemNote_->width(), bottom - itemNote_->height());
}

void TForm1::noteItem(ListedItem item, const QString& text, const QString& spoken, const QString& hint) {
  if (chosenItem() != item) return;
  showItemNote(text, spoken, hint);
  notedItem_ = item;
}

// A screen reader hears the note's name changed to `spoken` (the melody is over), then it goes.
void TForm1::dropItemNote(ListedItem item, const QString& spoken) {
  if (notedItem_ != item) return;
  if (!spoken.isEmpty() && itemNote_ && itemNote_->isVisible()) itemNote_->setAccessibleName(spoken);
  hideItemNote();
}

void TForm1::hideItemNote() {
  notedItem_.reset();
  if (itemNote_) itemNote_->hide();
}

}  // namespace main_window
