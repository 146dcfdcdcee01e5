#pragma once
// The content panel's background (800 x 489): a diagonal red gradient, the shadow of the header's
// lower edge along the top and two faint discs behind the menu. Drawn by code at the screen's own
// pixels rather than kept as 1.5 MB of pixels in the program; only the publisher's wordmark over
// it is a picture, the piece kWordmarkTile of the drawn background.
#include <QPainter>
#include <QRect>

namespace main_window {

inline constexpr QRect kWordmarkTile{16, 455, 108, 18};

void paintContentBackdrop(QPainter& painter);

}  // namespace main_window
