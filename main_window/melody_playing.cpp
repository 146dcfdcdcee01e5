// The window's side of the melody (window_melody.h): Space, and the melody or its fault going with
// another choice.
#include <QApplication>

#include "main_window/main_window.h"
#include "main_window/item_menu.h"
#include "main_window/window_melody.h"

namespace main_window {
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
  hideItemNote();
  if (!melody_) {
    melody_ = std::make_unique<WindowMelody>(host());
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

// After every choice: a melody or its fault belongs to the item it was asked for.
void TForm1::stopMelodyOnOtherChoice() {
  if (melody_ && melody_->playing() && chosenItem() != *melody_->playing()) stopMelody();
  if (notedItem_ && chosenItem() != *notedItem_) hideItemNote();
}

}  // namespace main_window
