#pragma once
// The window's one font, at the character heights the layout gives (11, 13 and 16 pixels).
// DejaVu Sans has Cyrillic and is installed by the setup script, so the window looks the same on
// every machine.
#include <QFont>

namespace main_window {

inline QFont designFont(int pixelHeight, bool bold = false, bool underline = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

}  // namespace main_window
