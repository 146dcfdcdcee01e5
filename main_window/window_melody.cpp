/*
 * Plays the chosen item's melody through a player made lazily: by the test maker when one is set,
 * otherwise from the melody module, which `module_` loads off the window thread and hands to
 * `playerReady`. A play asked for before the player exists is held in `awaitingPlayer_` and
 * started once the player arrives; a module without a player clears it and reports the refusal.
 * The listener routes the player's start, stop and failure back here, where each step checks
 * `playing_`, so a callback after `stop` changes no note.
 */
#include "main_window/window_melody.h"

#include "melody/midi_check.h"

namespace main_window {

WindowMelody::WindowMelody(ItemHost& host)
    : host_(host), module_([this](melody::MelodyModule module) {
        // A module without `make` gives a null player, which `playerReady` reports as NoModule
        // with the module's `why`.
        playerReady(std::unique_ptr<melody::MelodyPlayer>(module.make ? module.make(listener()) : nullptr), module.why);
      }) {}

WindowMelody::~WindowMelody() = default;

void WindowMelody::play(ListedItem item, std::string folder, std::optional<disc::DiscEntry> file) {
  playing_ = item;
  if (player_) {
    player_->play(host_.sharedDisc(), std::move(folder), std::move(file));
    return;
  }
  // A second play before the player comes replaces this one, so only the newest ask is started.
  awaitingPlayer_ = Ask{std::move(folder), std::move(file)};
  if (makePlayer_) {
    playerReady(makePlayer_(listener()), {});
    return;
  }
  // A load already under way will call `playerReady`, which starts the held ask.
  if (module_.awaiting()) return;
  module_.ask([files = melody::melodyModuleFiles()](std::stop_token) { return melody::loadMelodyModule(files); });
}

void WindowMelody::playerReady(std::unique_ptr<melody::MelodyPlayer> player, const std::string& why) {
  if (!player) {
    awaitingPlayer_.reset();
    // Reported only while an item still waits; after `stop` the refusal is silent.
    if (playing_) failed(melody::refusalText(melody::MelodyError::Kind::NoModule), why);
    return;
  }
  player_ = std::move(player);
  // Takes and clears the held ask; if `stop` came meanwhile there is none, and the new player
  // stays idle.
  if (std::optional<Ask> ask = std::exchange(awaitingPlayer_, std::nullopt)) player_->play(host_.sharedDisc(), std::move(ask->folder), std::move(ask->file));
}

void WindowMelody::stop() {
  awaitingPlayer_.reset();
  if (player_) player_->stop();
  if (playing_) ended();
}

melody::MelodyPlayer::Listener WindowMelody::listener() {
  return {.started = [this](const std::string&) { started(); },
          .stopped = [this] { ended(); },
          .failed = [this](const std::string& message, const std::string& detail) { failed(message, detail); }};
}

void WindowMelody::started() {
  if (!playing_) return;
  host_.noteItem(*playing_, QString::fromUtf8("♪ Играет мелодия"),
                 QString::fromUtf8("Играет мелодия: %1").arg(host_.itemTitle(*playing_)), QString());
}

void WindowMelody::ended() {
  // Cleared first, so the player's later `stopped` callback after `stop` drops no second note.
  const std::optional<ListedItem> item = std::exchange(playing_, std::nullopt);
  if (item) host_.dropItemNote(*item, QString::fromUtf8("Мелодия остановлена"));
}

void WindowMelody::failed(const std::string& message, const std::string& detail) {
  if (!playing_) return;
  // Cleared, so a `stopped` that follows the failure leaves the failure note in place.
  const ListedItem item = *std::exchange(playing_, std::nullopt);
  const QString text = QString::fromStdString(message);
  host_.noteItem(item, text, text, QString::fromStdString(detail));
}

}  // namespace main_window
