#pragma once
// The look of the words laid over the thumbnail pane (the item's note, the Java line): a rounded
// band of the tab captions' blue, its letters the tab strip's amber unless said otherwise.
#include <QColor>
#include <QString>

#include "controls/tcolor.h"
#include "main_window/window_controls.h"

namespace main_window {

inline QString noteStyleSheet(const QColor& letters = controls::tColor(kAmber)) {
  return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 0 8px; }")
      .arg(letters.name(), controls::tColor(kTabCaption).name());
}

}  // namespace main_window
