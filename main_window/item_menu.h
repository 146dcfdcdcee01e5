#pragma once
// The item menu: a right click on a list line, the Menu key or Shift+F10. Each entry does what its
// key does; an entry that cannot apply to the chosen item is there but disabled. Whether the item's
// folder is on the disc and holds a melody or a text is looked up off the window thread while the
// menu shows (controls::NewestAnswer): those entries are disabled until it is known. Space plays
// the melody that look found rather than looking again.
#include <QPoint>
#include <QThreadPool>

#include <optional>

#include "controls/newest_answer.h"
#include "disc/disc.h"
#include "main_window/main_window.h"

class QMenu;

namespace main_window {

class ItemMenu {
 public:
  explicit ItemMenu(TForm1& form);
  ~ItemMenu();
  // For the chosen item, at `globalPosition`.
  void open(QPoint globalPosition);
  // The melody file the last look found in `item`'s folder, where it looked at that one.
  std::optional<disc::DiscEntry> melodyOf(TForm1::ListedItem item) const;

 private:
  struct Look {
    TForm1::ListedItem item;
    bool exists = false;
    std::optional<disc::DiscEntry> melody;
    bool text = false;  // the folder holds a text to read
  };
  void known(Look look);

  TForm1& form_;
  QMenu* menu_;
  std::optional<Look> look_;
  QThreadPool pool_;  // its own: a look at a slow disc holds up no other work
  controls::NewestAnswer<Look> looks_;
};

}  // namespace main_window
