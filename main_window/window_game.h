#pragma once
// Playing the chosen Java game (F5, the item menu's «Запустить в …») in the emulator the person
// has (emulator/): found off the window thread once, and again after a start that failed; the
// game's files from a folder disc where they are, from an image the item's folder copied once
// into the cache as Enter does, the game started when the copy is whole. The screen is the one the
// game's descriptor states, else 240 × 320. The start and its first seconds are watched off the
// window thread: the item's note says «▶ Запущено в FreeJ2ME» as the emulator runs; an emulator
// that ends at once, or none found, is said in the error box in Russian (with the emulator's
// own last line, or which emulators are known and where they are looked for).
//
// A game runs in the emulator with the person's rights (desktop Java emulators have no sandbox):
// one is started only when the person asks for that game.
#include <QString>
#include <QThreadPool>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "controls/newest_answer.h"
#include "emulator/emulator_search.h"
#include "emulator/game_command.h"
#include "main_window/item_host.h"

namespace emulator {
class GameStart;
}

namespace main_window {

class WindowGame {
 public:
  // `known` is called when the emulator found changes what the menu's entry says.
  WindowGame(ItemHost& host, std::function<void()> known);
  ~WindowGame();

  // The menu is opened: the emulator is looked for where none is known, or the last start failed.
  void menuOpened();
  // «Запустить в FreeJ2ME»; «Запустить игру» while none is known.
  QString entryText() const;
  // Plays `item`'s game, of its folder (a disc path).
  void play(ListedItem item, const std::string& folder);

 private:
  struct Prepared {
    ListedItem item;
    std::string folder;
    std::optional<emulator::Search> search;  // made here, where none was known
    std::string jarName, jadName;            // the suite's files in the folder, as the Java facts choose them
    emulator::Screen screen;
    QString failure;  // the folder or its suite could not be read
  };
  struct Run;
  void prepared(Prepared prepared);
  void launch(const Prepared& prepared, const std::filesystem::path& place);
  void started(Run* run);
  void watched(Run* run);
  // Whether `item`'s game is starting: its emulator started, its first seconds not over.
  bool starting(ListedItem item) const;
  void found(emulator::Search search);
  // Said in the error box; the emulator is looked for again before the next start.
  void failed(const QString& why);

  ItemHost& host_;
  std::function<void()> known_;
  std::optional<emulator::Search> search_;  // the last search's answer
  bool searchAgain_ = false;                // a start failed since
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // for what may call back after this goes
  QThreadPool pool_;     // its own: a slow disc holds up no other work; the looks and the starts
  QThreadPool watches_;  // the starts' first seconds watched
  controls::NewestAnswer<emulator::Search> searches_;
  controls::NewestAnswer<Prepared> preparing_;
  std::list<std::unique_ptr<Run>> runs_;  // the starts under way, each until its first seconds are over (after the pools: they go first)
};

}  // namespace main_window
