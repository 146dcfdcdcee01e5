/*
 * Decodes a picture's bytes for a box. A JPEG, recognised by its name, is kept as a JpegPicture so
 * it can be decoded again; any other kind is read whole through QImageReader. pictureRect and
 * renderPicture then give the pixels as the box draws them.
 */
#include "picture/loaded_picture.h"

#include <QBuffer>
#include <QImageReader>

namespace picture {
namespace {

QString extensionOf(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // Empty when there is no dot or the dot is in a folder name. "a.b/c" has its dot at 1 and a
  // slash at 3, so it has no extension; "Photo.JPG" gives "jpg".
  return dot < 0 || name.indexOf(QLatin1Char('/'), dot) >= 0 ? QString() : name.mid(dot + 1).toLower();
}

bool isJpegName(const QString& name) {
  const QString suffix = extensionOf(name);
  return suffix == "jpg" || suffix == "jpeg" || suffix == "jpe" || suffix == "jfif";
}

}  // namespace

LoadedPicture loadPicture(PictureBytes bytes, const QString& name, QSize box, PictureModes modes, bool autoSize) {
  LoadedPicture out;
  if (isJpegName(name)) {
    out.jpeg.emplace(JpegPicture::fromBytes(std::move(bytes), name));
  } else {
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, extensionOf(name).toLatin1());
    // The limit is in megabytes at four bytes a pixel: 50,000,000 × 4 / 1,048,576 gives 190.
    reader.setAllocationLimit(static_cast<int>(JpegPicture::kMaxPixels * 4 / (1 << 20)));
    out.image = reader.read();
    if (out.image.isNull()) throw PictureError(QStringLiteral("%1: %2").arg(reader.errorString(), name).toStdString());
  }
  const QSize size = out.jpeg ? out.jpeg->size() : out.image.size();
  // With autoSize the box is the picture's own size. An empty box leaves scaled null.
  const QRect target = pictureRect(autoSize ? size : box, size, modes);
  if (!target.isEmpty()) out.scaled = renderPicture(out.jpeg, out.image, target.size());
  return out;
}

QImage renderPicture(const std::optional<JpegPicture>& jpeg, const QImage& image, QSize size) {
  if (jpeg) return jpeg->render(size);
  return image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace picture
