/*
 * Turns embedded pictures into QImages. `artwork` checks a 16-byte header: the tag RGB4, then
 * width, height and bytes per line as 32-bit words. It then wraps the pixels that follow without
 * copying where it can. `denseArtwork` decodes a PNG at twice the pixels.
 */
#include "main_window/artwork.h"

#include <QResource>

#include <cstdint>
#include <cstring>

namespace main_window {
namespace {

quint32 field(const uchar* header, int index) {
  quint32 value = 0;
  // The word is little-endian, read from its highest byte down: the bytes 0x20 0x03 0x00 0x00 give
  // 800.
  for (int b = 3; b >= 0; --b) value = (value << 8) | header[4 + index * 4 + b];
  return value;
}

}  // namespace

QImage artwork(const QString& name) {
  const QResource resource(QStringLiteral(":/pictures/%1.rgb").arg(name));
  const uchar* data = resource.data();
  constexpr qint64 kHeader = 16;
  if (!data || resource.size() < kHeader || std::memcmp(data, "RGB4", 4) != 0) return {};
  const int width = static_cast<int>(field(data, 0));
  const int height = static_cast<int>(field(data, 1));
  const qsizetype bytesPerLine = field(data, 2);
  if (resource.size() < kHeader + bytesPerLine * height) return {};

  const QImage inPlace(data + kHeader, width, height, bytesPerLine, QImage::Format_RGB32);
  // QImage reads the pixels in place only from 32-bit-aligned bytes; otherwise they are copied.
  if (resource.compressionAlgorithm() != QResource::NoCompression ||
      reinterpret_cast<std::uintptr_t>(data + kHeader) % 4 != 0) {
    return inPlace.copy();  // not usable in place: a copy of our own
  }
  return inPlace;
}

QImage denseArtwork(const QString& name) {
  QImage image(QStringLiteral(":/pictures/%1@2x.png").arg(name));
  image.setDevicePixelRatio(2);
  return image;
}

}  // namespace main_window
