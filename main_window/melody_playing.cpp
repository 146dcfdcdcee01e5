// Space plays the chosen item's melody and Space again stops it; choosing another item, tab or
// section, opening the screenshot or closing the window stops it too. While it plays a badge on
// the thumbnail pane says so, and a screen reader hears when it starts and stops; why nothing
// plays is said once, in the same badge, until the next choice.
#include <QApplication>

#include "controls/panel.h"
#include "controls/tcolor.h"
#include "controls/text_label.h"
#include "main_window/design_font.h"
#include "main_window/disc_text.h"
#include "main_window/main_window.h"
#include "melody/player_module.h"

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
  if (playingItem_) {
    stopMelody();
  } else {
    playMelody();
  }
}

void TForm1::playMelody() {
  if (!lineHasRow(SelectedLine)) return;
  std::string folder = chosenFolderPath();
  hideMelodyMark();
  playingItem_ = chosenItem();
  if (melodies_) {
    melodies_->play(disc_, std::move(folder));
    return;
  }
  melodyAwaitingPlayer_ = std::move(folder);
  if (makeMelodyPlayer_) {
    playerReady(makeMelodyPlayer_(melodyListener()), {});
    return;
  }
  if (std::exchange(melodyModuleLoading_, true)) return;
  melody::loadMelodyModule(this, [this](melody::MakeMelodyPlayer make, const std::string& why) {
    melodyModuleLoading_ = false;
    playerReady(std::unique_ptr<melody::MelodyPlayer>(make ? make(melodyListener()) : nullptr), why);
  });
}

void TForm1::playerReady(std::unique_ptr<melody::MelodyPlayer> player, const std::string& why) {
  if (!player) {
    melodyAwaitingPlayer_.reset();
    if (playingItem_) melodyFailed("Мелодии не играют: нет модуля звука", why);
    return;
  }
  melodies_ = std::move(player);
  if (const std::optional<std::string> folder = std::exchange(melodyAwaitingPlayer_, std::nullopt)) melodies_->play(disc_, *folder);
}

void TForm1::stopMelody() {
  melodyAwaitingPlayer_.reset();
  if (melodies_) melodies_->stop();
  if (playingItem_) melodyEnded();
}

melody::MelodyPlayer::Listener TForm1::melodyListener() {
  return {.started = [this](const std::string&) { melodyStarted(); },
          .stopped = [this] { melodyEnded(); },
          .failed = [this](const std::string& message, const std::string& detail) { melodyFailed(message, detail); }};
}

void TForm1::melodyStarted() {
  if (!playingItem_) return;
  const QString title = discText(catalogue_.Title(playingItem_->category, playingItem_->item));
  showMelodyMark(QString::fromUtf8("♪ Играет мелодия"), QString::fromUtf8("Играет мелодия: %1").arg(title), QString());
}

void TForm1::melodyEnded() {
  if (!std::exchange(playingItem_, std::nullopt)) return;
  // Its name changed is what a screen reader speaks.
  if (melodyMark_ && melodyMark_->isVisible()) melodyMark_->setAccessibleName(QString::fromUtf8("Мелодия остановлена"));
  hideMelodyMark();
}

void TForm1::melodyFailed(const std::string& message, const std::string& detail) {
  if (!playingItem_) return;
  noteItem_ = std::exchange(playingItem_, std::nullopt);
  const QString text = QString::fromStdString(message);
  showMelodyMark(text, text, QString::fromStdString(detail));
}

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

void TForm1::hideMelodyMark() {
  noteItem_.reset();
  if (melodyMark_) melodyMark_->hide();
}

// After every choice: a melody or its fault belongs to the item it was asked for.
void TForm1::stopMelodyOnOtherChoice() {
  if (playingItem_ && chosenItem() != *playingItem_) stopMelody();
  if (noteItem_ && chosenItem() != *noteItem_) hideMelodyMark();
}

}  // namespace main_window
