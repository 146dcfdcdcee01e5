// The window's side of the melody (window_melody.h): Space, and the badge on the thumbnail pane
// that says what became of the chosen item's melody or copy.
#include <QApplication>

#include "controls/panel.h"
#include "controls/tcolor.h"
#include "controls/text_label.h"
#include "main_window/design_font.h"
#include "main_window/disc_text.h"
#include "main_window/main_window.h"
#include "main_window/item_menu.h"
#include "main_window/window_melody.h"

namespace main_window {
namespace {

constexpr int kBadgeRight = 784;       // the thumbnail pane's inner right edge, and the wide list's
constexpr int kBadgeBottom = 256;      // a little above the thumbnail pane's bottom
constexpr int kWideBadgeBottom = 473;  // and the wide list's, where there is no thumbnail pane

}  // namespace

// Space while a title is being typed is part of the title.
bool TForm1::typeAheadUnderWay() const {
  return sinceLastTyped_.isValid() && sinceLastTyped_.elapsed() <= QApplication::keyboardInputInterval();
}

void TForm1::playOrStopMelody() {
  if (melody_ && melody_->playing()) {
    stopMelody();
    return;
  }
  if (!lineHasRow(SelectedLine)) return;
  hideMelodyMark();
  if (!melody_) {
    melody_ = std::make_unique<WindowMelody>(*this);
    if (makeMelodyPlayer_) melody_->setPlayerMaker(makeMelodyPlayer_);
  }
  const ListedItem chosen = chosenItem();
  // The item menu's look at the folder, where it looked at this one, tells the melody's file.
  melody_->play(chosen, chosenFolderPath(), itemMenu_ ? itemMenu_->melodyOf(chosen) : std::nullopt);
}

void TForm1::stopMelody() {
  if (melody_) melody_->stop();
}

bool TForm1::melodyAsked() const { return melody_ && melody_->playing(); }

// The badge: the tab strip's amber on the tab captions' blue, at the thumbnail pane's lower right
// (the list's, in the wide layout).
void TForm1::showMelodyMark(const QString& text, const QString& spoken, const QString& hint) {
  if (!melodyMark_) {
    melodyMark_ = new controls::TextLabel(c_.Panel1);
    melodyMark_->setObjectName(QStringLiteral("MelodyMark"));
    melodyMark_->setFont(designFont(11, true));
    melodyMark_->setLineHeight(20);
    melodyMark_->setMaximumWidth(280);
    const QColor amber = controls::tColor(kAmber), blue = controls::tColor(kTabCaption);
    melodyMark_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 0 8px; }")
                                   .arg(amber.name(), blue.name()));
  }
  // The name first: a screen reader hears it changed, and the caption's change then says nothing more.
  melodyMark_->setAccessibleName(spoken);
  melodyMark_->setCaption(text);
  melodyMark_->setHint(hint);
  melodyMark_->move(kBadgeRight - melodyMark_->width(), (wideLayout_ ? kWideBadgeBottom : kBadgeBottom) - melodyMark_->height());
  melodyMark_->raise();
  melodyMark_->show();
}

// The badge's melody is over: a screen reader hears its name changed to `spoken`, then it goes.
void TForm1::melodyMarkGone(const QString& spoken) {
  if (melodyMark_ && melodyMark_->isVisible()) melodyMark_->setAccessibleName(spoken);
  hideMelodyMark();
}

void TForm1::hideMelodyMark() {
  noteItem_.reset();
  if (melodyMark_) melodyMark_->hide();
}

// After every choice: a melody or its fault belongs to the item it was asked for.
void TForm1::stopMelodyOnOtherChoice() {
  if (melody_ && melody_->playing() && chosenItem() != *melody_->playing()) stopMelody();
  if (noteItem_ && chosenItem() != *noteItem_) hideMelodyMark();
}

}  // namespace main_window
