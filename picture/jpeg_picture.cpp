/*
 * Reads a JPEG's bytes, checks them, and decodes them later at a chosen scale. readBytes turns
 * disc errors into PictureError. fromBytes reads only the header and counts scans, and refuses
 * anything past the class limits before keeping the bytes. decode picks the smallest scaling
 * factor that still covers the size asked for and decodes straight into an image in large-page
 * memory. render smooths that image to the exact size.
 */
#include "picture/jpeg_picture.h"

#include <turbojpeg.h>

#include "disc/catalogue_error.h"
#include "disc/file_bytes.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <memory>

namespace picture {
namespace {

// Lets a unique_ptr destroy the TurboJPEG handle on every way out, including the throws from fail.
struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

TjHandle decompressor() {
  TjHandle handle(tjInitDecompress());
  if (!handle) throw PictureError("the JPEG decoder could not start");
  return handle;
}

[[noreturn]] void fail(const QString& name, const QString& why) {
  throw PictureError(QStringLiteral("%1: %2").arg(why, name).toStdString());
}

[[noreturn]] void failDecoder(void* handle, const QString& name) {
  fail(name, QString::fromUtf8(tjGetErrorStr2(handle)));
}

// Entropy-coded data never holds 0xFF 0xDA (a data 0xFF is followed by 0x00 or a restart
// marker), so every such pair starts a scan.
int scanCount(const PictureBytes& bytes) {
  int scans = 0;
  const unsigned char* p = bytes.data();
  const unsigned char* end = p + bytes.size();
  // Stops one byte short of the end, so p[1] is always inside the buffer; memchr searches end − p
  // − 1 bytes for the same reason.
  while (p + 1 < end) {
    p = static_cast<const unsigned char*>(std::memchr(p, 0xFF, static_cast<size_t>(end - p - 1)));
    if (!p) break;
    if (p[1] == 0xDA) ++scans;
    ++p;
  }
  return scans;
}

// An RGB image whose pixels live in memory from disc::allocateLarge.
QImage largeImage(QSize size) {
  // Each row is rounded up to a multiple of four bytes: a width of 5 gives 15 + 3 = 18, which is
  // masked down to 16.
  const qsizetype bytesPerLine = (qsizetype{size.width()} * 3 + 3) & ~qsizetype{3};
  const size_t bytes = static_cast<size_t>(bytesPerLine) * static_cast<size_t>(size.height());
  struct Block {
    void* memory;
    size_t bytes;
  };
  // The block keeps the byte count so the cleanup can give releaseLarge the same count back.
  // QImage runs the cleanup when its last copy goes.
  auto* block = new Block{disc::allocateLarge(bytes), bytes};
  return QImage(
      static_cast<uchar*>(block->memory), size.width(), size.height(), bytesPerLine, QImage::Format_RGB888,
      [](void* info) {
        auto* b = static_cast<Block*>(info);
        disc::releaseLarge(b->memory, b->bytes);
        delete b;
      },
      block);
}

}  // namespace

PictureBytes JpegPicture::readBytes(const disc::Disc& disc, const disc::DiscPath& path, const QString& name) {
  disc::FileBytes read;
  try {
    read = disc::readWhole(*disc.open(path), static_cast<uint64_t>(kMaxFileBytes));
  } catch (const disc::CatalogueError& e) {
    // The size limit arrives as the EFBIG message and is told apart by its text. fail throws, so
    // the second fail is reached only for other errors.
    if (e.what() == disc::messageForErrno(EFBIG)) fail(name, QStringLiteral("the file is too large to be a picture"));
    fail(name, QString::fromUtf8(e.what()));
  }
  return PictureBytes(read.data(), read.data() + read.size());
}

JpegPicture JpegPicture::fromBytes(PictureBytes bytes, const QString& name) {
  const TjHandle handle = decompressor();
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                          &subsampling, &colourspace) != 0) {
    failDecoder(handle.get(), name);
  }
  if (width <= 0 || height <= 0) fail(name, QStringLiteral("the picture has no size"));
  // Multiplied in 64 bits: 10000 × 6000 = 60,000,000 is over the limit and is refused.
  if (qint64{width} * height > kMaxPixels) {
    fail(name, QStringLiteral("the picture is %1 × %2 pixels, more than this program shows").arg(width).arg(height));
  }
  if (const int scans = scanCount(bytes); scans > kMaxScans) {
    fail(name, QStringLiteral("the picture has %1 scans, more than a picture needs").arg(scans));
  }
  return JpegPicture(std::move(bytes), name, QSize(width, height));
}

QImage JpegPicture::decode(QSize atLeast) const {
  QSize target = size_;
  if (!atLeast.isEmpty() && (atLeast.width() < size_.width() || atLeast.height() < size_.height())) {
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; i < count; ++i) {
      const QSize scaled(TJSCALED(size_.width(), factors[i]), TJSCALED(size_.height(), factors[i]));
      // A factor wins only if it covers atLeast both ways with fewer pixels than the best so far,
      // which starts at full size, so a factor above one never wins. For 4000 × 3000 and atLeast
      // 500 × 400, 1/8 gives 500 × 375 and fails on height, while 1/4 gives 1000 × 750.
      if (scaled.width() >= atLeast.width() && scaled.height() >= atLeast.height() &&
          scaled.width() * qint64{scaled.height()} < target.width() * qint64{target.height()}) {
        target = scaled;
      }
    }
  }

  QImage image;
  try {
    image = largeImage(target);
  } catch (const std::bad_alloc&) {
    fail(name_, QStringLiteral("not enough memory for the picture"));
  }
  const TjHandle handle = decompressor();
  if (tjDecompress2(handle.get(), bytes_.data(), static_cast<unsigned long>(bytes_.size()), image.bits(), target.width(),
                    static_cast<int>(image.bytesPerLine()), target.height(), TJPF_RGB,
                    TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
    failDecoder(handle.get(), name_);
  }
  return image;
}

QImage JpegPicture::render(QSize size) const {
  const QImage decoded = decode(size);
  return decoded.size() == size ? decoded : decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace picture
