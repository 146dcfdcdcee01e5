#pragma once
// What the window asks of the melodies: play an item's melody, stop it, and hear back when the
// first sounds went out, when it is over and why nothing plays. Everything runs on a thread of
// its own: these calls return at once, and the listener is called on the thread that made the
// player (the window's), for the melody asked for last only.
//
// Plain C++ with no Qt type: the player comes from a module loaded at the first play, so that
// nothing of sound is in the program before a melody is asked for.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "disc/disc.h"

namespace melody {

class MelodyPlayer {
 public:
  struct Listener {
    std::function<void(const std::string& name)> started;  // the first sounding samples of the file `name` went out
    std::function<void()> stopped;                          // over or stopped, after `started` or before it
    // Why nothing plays, in one sentence; `detail` says more. No `stopped` follows.
    std::function<void(const std::string& message, const std::string& detail)> failed;
  };
  virtual ~MelodyPlayer() = default;
  // Plays the first melody of the item's folder (its disc path, windows-1251) from its beginning,
  // in place of what plays; the path is looked up on the melody's thread, unless `file` says
  // which it is (firstMelodyIn's answer, found already).
  virtual void play(std::shared_ptr<const disc::Disc> disc, std::string folder,
                    std::optional<disc::DiscEntry> file = std::nullopt) = 0;
  // Silence; `stopped` is called at once where something was asked to play.
  virtual void stop() = 0;
  // From play until stopped, over or failed.
  virtual bool active() const = 0;
};

// What makes the window's player: the module's, or a test's with an audio output of its own.
using PlayerMaker = std::function<std::unique_ptr<MelodyPlayer>(MelodyPlayer::Listener)>;

// What the module gives: a player that plays through the desktop's audio output.
using MakeMelodyPlayer = MelodyPlayer* (*)(MelodyPlayer::Listener listener);
inline constexpr const char* kMakeMelodyPlayer = "discCatalogMelodyPlayer";

}  // namespace melody
