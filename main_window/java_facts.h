#pragma once
// For the chosen Java item (categories 1 and 2), what its own files say: the MIDlet's icon from
// its JAR and one line of its facts (its name where it differs from the title, vendor, version,
// profile, size) at the foot of the thumbnail pane; where the suite is damaged or its JAD and JAR
// disagree, the line says so instead. Read off the window thread (controls::NewestAnswer): the
// list never waits, on a slow disc the line comes when it comes, and the newest choice wins. The
// line comes from the descriptors and the icon; every entry's CRC is checked after it is shown,
// and that pass stops when another item is chosen.
// Items of other categories, and Java folders with neither a JAD nor a JAR, show nothing of it.
#include <QImage>
#include <QString>

#include <optional>
#include <string>

#include "controls/newest_answer.h"
#include "main_window/item_host.h"
#include "main_window/window_controls.h"

class QLabel;

namespace controls {
class TextLabel;
}

namespace main_window {

class JavaFacts {
 public:
  // On the thumbnail pane of the window's `controls`.
  JavaFacts(ItemHost& host, const WindowControls& controls);
  ~JavaFacts();
  // After every choice; the line shows only while the details pane is laid out.
  void itemChosen(bool paneShown);
  // What the line says now (empty while hidden), for tests and the screen reader.
  QString line() const;

 private:
  struct Answer {
    ListedItem item;
    bool suite = false;
    QString line, details;  // the line, and everything for whoever points at it
    bool fault = false;
    QImage icon;
    bool entriesChecked = false;  // the CRC pass is in it
    bool whole = false;           // read to its end (not stopped, the JAR opened)
  };
  void ask(ListedItem chosen, bool entries);
  void show(Answer answer);
  void hide();

  ItemHost& host_;
  const WindowControls& controls_;
  controls::TextLabel* line_;
  QLabel* icon_;
  std::optional<ListedItem> shown_;
  QThreadPool pool_;  // its own: a big JAR on a slow disc holds up no search
  controls::NewestAnswer<Answer> answers_;
};

}  // namespace main_window
