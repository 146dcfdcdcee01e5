#pragma once
// The window's pictures, embedded uncompressed: each QImage reads the embedded bytes in place.
#include <QImage>
#include <QString>

namespace main_window {

// "header", "content", "row_button", "row_marker" or "corner"; a null image if there is none.
QImage artwork(const QString& name);

// The same picture drawn at twice the pixels, for screens of device pixel ratio 2 (decoded on
// each call: ask only where it is drawn).
QImage denseArtwork(const QString& name);

}  // namespace main_window
