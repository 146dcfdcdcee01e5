#pragma once
// Recorders for the window tests: what the error box would have shown and what the desktop
// would have been asked to open.
#include <QString>
#include <QStringList>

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

}  // namespace qt_fixture
