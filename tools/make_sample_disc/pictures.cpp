/*
 * Draws seeded title-card images with QPainter and encodes them as JPEG with TurboJPEG. drawCard
 * first paints a gradient and translucent bubbles derived from the seed. It then adds art chosen
 * by the Art value, a shadowed title and a corner badge. The helpers share one painter, and each
 * sets its own font, pen and brush before drawing. encodeJpeg works on any QImage, not only on
 * cards.
 */
#include "pictures.h"

#include <turbojpeg.h>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <stdexcept>

namespace sample {
namespace {

// Hue is the seed modulo 360, so seeds 40 apart give the two gradient stops hues 40 degrees apart,
// wrapping past 359.
QColor hueColour(unsigned seed, int saturation, int value) {
  return QColor::fromHsv(static_cast<int>(seed % 360), saturation, value);
}

void drawTitle(QPainter& painter, const QRect& box, const QString& text, int pixelSize) {
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(pixelSize);
  painter.setFont(font);
  const int flags = Qt::AlignCenter | Qt::TextWordWrap;
  // The translucent black copy, shifted 1 right and 2 down, is drawn first, so the white text on
  // top reads as having a drop shadow.
  painter.setPen(QColor(0, 0, 0, 120));
  painter.drawText(box.translated(1, 2), flags, text);
  painter.setPen(Qt::white);
  painter.drawText(box, flags, text);
}

void drawBubbles(QPainter& painter, QSize size, unsigned seed) {
  painter.setPen(Qt::NoPen);
  unsigned state = seed;
  // Seven circles come from a linear congruential generator, with different bit ranges of each
  // state giving position, radius and an alpha of 28 to 57. The width must be at least 4 and the
  // height nonzero, or a modulo divides by zero.
  for (int i = 0; i < 7; ++i) {
    state = state * 1664525u + 1013904223u;
    const int x = static_cast<int>((state >> 8) % static_cast<unsigned>(size.width()));
    const int y = static_cast<int>((state >> 16) % static_cast<unsigned>(size.height()));
    const int r = size.width() / 8 + static_cast<int>((state >> 4) % static_cast<unsigned>(size.width() / 4));
    painter.setBrush(QColor(255, 255, 255, 28 + static_cast<int>(state % 30)));
    painter.drawEllipse(QPoint(x, y), r, r);
  }
}

void drawBadge(QPainter& painter, const QString& label, QPoint at) {
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(11);
  painter.setFont(font);
  // The label's bounds, padded by 6 pixels on each side and 3 above and below, set the badge size,
  // and its top-left corner sits at the given point.
  const QRect text = painter.fontMetrics().boundingRect(label).adjusted(-6, -3, 6, 3);
  const QRect badge(at, text.size());
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 90));
  painter.drawRoundedRect(badge, 8, 8);
  painter.setPen(QColor(255, 255, 255, 230));
  painter.drawText(badge, Qt::AlignCenter, label);
}

}  // namespace

QImage drawCard(Art art, const QString& title, const QString& label, QSize size, unsigned seed) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  QLinearGradient background(0, 0, size.width() * 0.3, size.height());
  background.setColorAt(0, hueColour(seed, 170, 235));
  background.setColorAt(1, hueColour(seed + 40, 230, 110));
  painter.fillRect(image.rect(), background);
  drawBubbles(painter, size, seed);

  const int w = size.width();
  const int h = size.height();
  switch (art) {
    case Art::JavaScreen: {
      // A game screen: a horizon, a sun and the title as the game's logo.
      QRadialGradient sun(w * 0.72, h * 0.3, w * 0.22);
      sun.setColorAt(0, QColor(255, 244, 180));
      sun.setColorAt(1, QColor(255, 200, 60, 0));
      painter.setBrush(sun);
      painter.drawEllipse(QPointF(w * 0.72, h * 0.3), w * 0.22, w * 0.22);
      QPainterPath hills;
      hills.moveTo(0, h * 0.78);
      hills.cubicTo(w * 0.3, h * 0.62, w * 0.6, h * 0.9, w, h * 0.7);
      hills.lineTo(w, h);
      hills.lineTo(0, h);
      painter.setBrush(hueColour(seed + 150, 200, 90));
      painter.drawPath(hills);
      // Font size scales with width but never drops below 12, so a 176-wide card gets 16 pixels
      // and a 120-wide one gets 12.
      drawTitle(painter, QRect(6, h / 8, w - 12, h / 2), title, std::max(12, w / 11));
      break;
    }
    case Art::MidiPortrait: {
      // Five staff lines and a few notes under the title.
      painter.setPen(QPen(QColor(255, 255, 255, 150), 2));
      for (int i = 0; i < 5; ++i) painter.drawLine(w / 10, h * 2 / 3 + i * h / 30, w * 9 / 10, h * 2 / 3 + i * h / 30);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(255, 255, 255, 220));
      for (int i = 0; i < 6; ++i) {
        const int x = w / 6 + i * w / 9;
        // Each note lands on one of the five staff lines, chosen by shifting the seed one more bit
        // per note, using the same h/30 spacing as the lines.
        const int y = h * 2 / 3 + static_cast<int>((seed >> i) % 5) * h / 30;
        painter.drawEllipse(QPoint(x, y), w / 40 + 2, w / 52 + 2);
      }
      drawTitle(painter, QRect(10, h / 10, w - 20, h / 2), title, std::max(12, w / 13));
      break;
    }
    case Art::ManualCover: {
      painter.setBrush(QColor(255, 255, 255, 40));
      painter.drawRoundedRect(QRect(w / 4, h / 2, w / 2, h * 2 / 5), 10, 10);
      painter.setBrush(QColor(0, 0, 0, 60));
      painter.drawRoundedRect(QRect(w / 4 + w / 16, h / 2 + h / 20, w * 3 / 8, h / 6), 4, 4);
      drawTitle(painter, QRect(8, h / 12, w - 16, h / 3), title, std::max(12, w / 12));
      break;
    }
    case Art::SoftCard:
    case Art::ArticleCard:
    case Art::None:
      drawTitle(painter, QRect(10, h / 6, w - 20, h * 2 / 3), title, std::max(12, w / 14));
      break;
  }
  drawBadge(painter, label, QPoint(6, h - 24));
  return image;
}

std::vector<unsigned char> encodeJpeg(const QImage& image, int quality) {
  // RGB888 matches TJPF_RGB's three bytes per pixel, and the stride passes bytesPerLine because Qt
  // may pad each row.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  tjhandle handle = tjInitCompress();
  if (!handle) throw std::runtime_error("tjInitCompress failed");
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int result = tjCompress2(handle, rgb.constBits(), rgb.width(), static_cast<int>(rgb.bytesPerLine()),
                                 rgb.height(), TJPF_RGB, &jpeg, &size, TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
  if (result != 0) {
    const std::string message = tjGetErrorStr2(handle);
    tjDestroy(handle);
    throw std::runtime_error("tjCompress2: " + message);
  }
  // TurboJPEG allocated the output buffer, so it is copied out and then released with tjFree. The
  // handle is destroyed on both the error and the success path.
  std::vector<unsigned char> out(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  return out;
}

}  // namespace sample
