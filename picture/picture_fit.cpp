/*
 * Works out the size the modes give the picture, then where it sits in the box.
 */
#include "picture/picture_fit.h"

#include <algorithm>

namespace picture {

QRect pictureRect(QSize box, QSize picture, PictureModes modes) {
  if (picture.isEmpty() || box.isEmpty()) return {};
  QSize shown = picture;
  const bool larger = picture.width() > box.width() || picture.height() > box.height();
  if (modes.proportional && (modes.stretch || larger)) {
    shown = picture.scaled(box, Qt::KeepAspectRatio);
    // A sliver such as 1000 × 1 in a 100 × 100 box scales to 100 × 0; this keeps it at 100 × 1.
    shown = shown.expandedTo(QSize(1, 1));
  } else if (modes.stretch) {
    shown = box;
  }
  QPoint at(0, 0);
  if (modes.center) at = QPoint((box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2);
  return QRect(at, shown);
}

}  // namespace picture
