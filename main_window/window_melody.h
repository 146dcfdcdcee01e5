#pragma once
// The chosen item's melody (Space): played on a thread of its own by a player made at the first
// play, from the melody module, which is loaded off the window thread then
// (controls::NewestAnswer). Space again stops it; choosing another item, tab or section, opening
// the screenshot or closing the window stops it too. While it plays the item's note says so,
// and a screen reader hears when it starts and stops; why nothing plays is said once, in the same
// note, until the next choice.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/newest_answer.h"
#include "main_window/item_host.h"
#include "melody/melody_player.h"
#include "melody/player_module.h"

namespace main_window {

class WindowMelody {
 public:
  explicit WindowMelody(ItemHost& host);
  ~WindowMelody();

  // Tests make their player, with an audio output of their own.
  void setPlayerMaker(melody::PlayerMaker make) { makePlayer_ = std::move(make); }
  // Plays `item`'s melody, of its folder; `file` where it is known already (the item menu's look).
  void play(ListedItem item, std::string folder, std::optional<disc::DiscEntry> file);
  void stop();
  // Whose melody was asked for, until it is over, stopped or refused.
  const std::optional<ListedItem>& playing() const { return playing_; }

 private:
  struct Ask {
    std::string folder;
    std::optional<disc::DiscEntry> file;
  };
  void playerReady(std::unique_ptr<melody::MelodyPlayer> player, const std::string& why);
  melody::MelodyPlayer::Listener listener();
  void started();
  void ended();
  void failed(const std::string& message, const std::string& detail);

  ItemHost& host_;
  melody::PlayerMaker makePlayer_;
  std::unique_ptr<melody::MelodyPlayer> player_;  // made at the first play
  std::optional<Ask> awaitingPlayer_;             // asked for while the player is made
  std::optional<ListedItem> playing_;
  controls::NewestAnswer<melody::MelodyModule> module_;
};

}  // namespace main_window
