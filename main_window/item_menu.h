#pragma once
// The item menu: a right click on a list line, the Menu key or Shift+F10. Its entries are the
// window's own commands (window_commands.h), so each does what its key does; an entry that cannot
// apply to the chosen item is there but disabled. Whether the item's folder is on the disc and
// holds a melody or a text is looked up off the window thread while the menu shows
// (controls::NewestAnswer): those entries are disabled until it is known. Space plays the melody
// that look found rather than looking again.
#include <QPoint>
#include <QThreadPool>

#include <functional>
#include <optional>

#include "controls/newest_answer.h"
#include "disc/disc.h"
#include "main_window/item_host.h"
#include "main_window/window_commands.h"

class QMenu;

namespace main_window {

class ItemMenu {
 public:
  // `looked` is called each time the look at the folder has come and the entries say so.
  ItemMenu(ItemHost& host, const WindowCommands& commands, std::function<void()> looked);
  ~ItemMenu();

  // What the window knows of the chosen item as the menu opens.
  struct Known {
    bool screenshot = false;       // its thumbnail shows: a click would open the screenshot
    bool playing = false;          // its melody plays
    std::function<bool()> copyRuns;  // a copy of its folder runs (asked when the look comes)
  };
  // For the chosen item, at `globalPosition`.
  void open(QPoint globalPosition, Known known);
  // The melody file the last look found in `item`'s folder, where it looked at that one.
  std::optional<disc::DiscEntry> melodyOf(ListedItem item) const;

 private:
  struct Look {
    ListedItem item;
    bool exists = false;
    std::optional<disc::DiscEntry> melody;
    bool text = false;   // the folder holds a text to read
    bool suite = false;  // a Java item's folder holds a JAR to play
  };
  void looked(Look look);
  void applyLook();
  QAction* action(WindowCommands::Command command) const { return commands_.action(command); }

  ItemHost& host_;
  const WindowCommands& commands_;
  std::function<void()> looked_;
  QMenu* menu_;
  std::function<bool()> copyRuns_;
  std::optional<Look> look_;
  QThreadPool pool_;  // its own: a look at a slow disc holds up no other work
  controls::NewestAnswer<Look> looks_;
};

}  // namespace main_window
