// to_raw IN.png OUT.rgb: the picture as uncompressed pixels, as the window embeds them: a 16-byte
// header ("RGB4", width, height, bytes per line; little-endian 32-bit) and the rows as 32-bit
// pixels 0xffRRGGBB in the machine's byte order, the form the screen's back buffer uses. The
// window draws straight from the embedded bytes: no decoding, no copy, no conversion at start-up.
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN.png OUT.rgb\n", argv[0]);
    return 2;
  }
  const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) {
    std::fprintf(stderr, "to_raw: cannot read %s\n", argv[1]);
    return 1;
  }
  const quint32 bytesPerLine = static_cast<quint32>(image.width()) * 4;
  QByteArray out("RGB4", 4);
  for (const quint32 value : {static_cast<quint32>(image.width()), static_cast<quint32>(image.height()), bytesPerLine}) {
    for (int shift = 0; shift < 32; shift += 8) out.append(static_cast<char>((value >> shift) & 0xFF));
  }
  for (int y = 0; y < image.height(); ++y) {
    out.append(reinterpret_cast<const char*>(image.constScanLine(y)), static_cast<qsizetype>(bytesPerLine));
  }
  QFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
    std::fprintf(stderr, "to_raw: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
