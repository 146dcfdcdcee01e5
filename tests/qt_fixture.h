#pragma once
// Recorders for the window tests: what the error box would have shown and what the desktop
// would have been asked to open; and what a tool-tip shows.
#include <QString>
#include <QStringList>

class QWidget;

#include <optional>
#include <string>
#include <vector>

namespace qt_fixture {

struct Recorded {
  QStringList errors;                  // messages given to the error box
  std::vector<std::string> discPaths;  // disc paths handed to the desktop
  QStringList addresses;               // web addresses handed to the desktop
  void clear() {
    errors.clear();
    discPaths.clear();
    addresses.clear();
  }
};

Recorded& recorded();
void installRecorders();

// Points at `widget` as a person would, and gives the text its tool-tip shows (as the person reads
// it, markup taken as markup), or nothing where no tool-tip comes.
std::optional<QString> shownToolTip(QWidget* widget);

}  // namespace qt_fixture
