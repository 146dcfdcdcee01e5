#pragma once
// A JPEG file held in memory and decoded with libjpeg-turbo, in full or scaled down in the DCT
// domain, so that a large thumbnail never costs a full decode.
//
// Broken files are refused with PictureError, never decoded at any cost: a warning stops the
// decoder, a file of more than kMaxScans scans is refused, and a header that claims more than
// kMaxPixels is refused before anything is allocated for it.
#include <QImage>
#include <QSize>
#include <QString>

#include <stdexcept>
#include <string>
#include <vector>

#include "disc/disc.h"
#include "disc/large_pages.h"

namespace picture {

// A file's bytes; large ones in large pages, where a photograph's megabytes arrive in a few
// page faults instead of a thousand.
using PictureBytes = std::vector<unsigned char, disc::LargePageAllocator<unsigned char>>;

class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JpegPicture {
 public:
  static constexpr qint64 kMaxPixels = 50'000'000;
  // Far more than any picture within kMaxPixels needs; a larger file is no picture of ours.
  static constexpr qint64 kMaxFileBytes = qint64{256} << 20;
  // Encoders write a dozen scans or so; each scan is a pass over the whole picture, so a file of
  // thousands is a bomb. Counted before decoding, it is refused in a moment.
  static constexpr int kMaxScans = 100;

  // A file's bytes, refused past kMaxFileBytes; throws PictureError naming it `name`.
  static PictureBytes readBytes(const disc::Disc& disc, const disc::DiscPath& path, const QString& name);
  static JpegPicture fromBytes(PictureBytes bytes, const QString& name);

  QSize size() const { return size_; }
  // The bytes it keeps: the file's.
  size_t byteCount() const { return bytes_.size(); }

  // The whole picture when `atLeast` is empty or not smaller; otherwise the smallest scale the
  // decoder offers that still covers `atLeast` in both directions. Throws PictureError.
  QImage decode(QSize atLeast = {}) const;

  // The picture at exactly `size`: decoded at the scale that covers it, then smoothed down.
  QImage render(QSize size) const;

 private:
  JpegPicture(PictureBytes bytes, QString name, QSize size)
      : bytes_(std::move(bytes)), name_(std::move(name)), size_(size) {}

  PictureBytes bytes_;
  QString name_;
  QSize size_;
};

}  // namespace picture
