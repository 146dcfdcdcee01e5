#pragma once
// A picture read and decoded for a box of a given size and modes, on any thread: a JPEG through
// libjpeg-turbo, kept to decode again at another scale, or another kind through Qt's readers;
// and its pixels as the box draws them.
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

#include "picture/jpeg_picture.h"
#include "picture/picture_fit.h"

namespace picture {

struct LoadedPicture {
  std::optional<JpegPicture> jpeg;  // kept to decode again at another scale
  QImage image;                     // a picture of another kind
  QImage scaled;                    // as drawn in the box
};

// The kind is chosen by the name's extension; decoded now, so that a broken file is reported
// here. Throws PictureError.
LoadedPicture loadPicture(PictureBytes bytes, const QString& name, QSize box, PictureModes modes, bool autoSize);

// The picture at exactly `size`.
QImage renderPicture(const std::optional<JpegPicture>& jpeg, const QImage& image, QSize size);

}  // namespace picture
