#pragma once
// Where a picture box draws its picture, by its modes:
//   stretch off, proportional off  the picture's own size (cut at the box's edges)
//   stretch off, proportional on   shrunk to fit, keeping its shape, when larger than the box;
//                                  its own size otherwise
//   stretch on,  proportional on   scaled up or down to the largest size that fits, keeping its shape
//   stretch on,  proportional off  the whole box
// `center` places the result in the middle of the box, otherwise at its top-left corner.
#include <QRect>
#include <QSize>

namespace picture {

struct PictureModes {
  bool center = false;
  bool stretch = false;
  bool proportional = false;
  bool operator==(const PictureModes&) const = default;
};

QRect pictureRect(QSize box, QSize picture, PictureModes modes);

}  // namespace picture
