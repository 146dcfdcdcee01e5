// Draws the window's five pictures into the folder given as the only argument, each at the
// window's own pixels (name.png) and at twice as many for high-resolution screens (name@2x.png):
//   header.png (800 x 111)      the window's header band with logo and slogan (the content panel
//                               covers the window below it)
//   wordmark.png (108 x 18)     the publisher's wordmark on its piece of the content panel's
//                               background, which the program draws by code (content_backdrop.h)
//   row_button.png (174 x 31)   the yellow pill behind a section caption, with a dull bullet
//   row_marker.png (28 x 31)    the left end of that pill with the lit, glossy blue bullet
//   corner.png (52 x 41)        the top-right corner piece with the minimise and close glyphs
// Run ./regenerate beside this file after changing it; the PNGs are committed.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

#include "main_window/content_backdrop.h"

namespace {

const QColor kRed(237, 27, 35);
const QColor kYellow(251, 197, 6);
const QColor kDarkBlue(0, 73, 142);
const QColor kBlue(17, 108, 193);

QFont font(int pixels, bool bold, bool italic = false) {
  QFont f("DejaVu Sans");
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

void paintHeaderBand(QPainter& p, int width) {
  QLinearGradient sky(0, 0, 0, 111);
  sky.setColorAt(0, QColor(9, 52, 110));
  sky.setColorAt(0.55, kBlue);
  sky.setColorAt(1, kDarkBlue);
  p.fillRect(0, 0, width, 111, sky);

  // Soft arcs, like light on the surface of a disc.
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 6; ++i) {
    p.setPen(QPen(QColor(255, 255, 255, 16 + i * 4), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(560, 250), 200 + i * 38, 200 + i * 38);
  }
  // The lower edge: a yellow rule with a shadow under it.
  p.fillRect(0, 105, width, 3, kYellow);
  p.fillRect(0, 108, width, 3, QColor(120, 80, 0));
}

void paintLogo(QPainter& p) {
  // A disc with a telephone standing in front of it.
  const QPointF centre(62, 54);
  QRadialGradient disc(centre, 40, QPointF(50, 40));
  disc.setColorAt(0, QColor(250, 252, 255));
  disc.setColorAt(0.45, QColor(190, 215, 240));
  disc.setColorAt(0.8, QColor(150, 190, 235));
  disc.setColorAt(1, QColor(90, 140, 200));
  p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
  p.setBrush(disc);
  p.drawEllipse(centre, 40, 40);
  QConicalGradient rainbow(centre, 30);
  for (int i = 0; i <= 6; ++i) rainbow.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 90, 255, 120));
  p.setPen(Qt::NoPen);
  p.setBrush(rainbow);
  p.drawEllipse(centre, 34, 34);
  p.setBrush(QColor(9, 52, 110));
  p.drawEllipse(centre, 9, 9);
  p.setBrush(QColor(255, 255, 255, 220));
  p.drawEllipse(centre, 4, 4);

  QPainterPath phone;
  phone.addRoundedRect(QRectF(70, 30, 30, 58), 7, 7);
  p.setPen(QPen(kDarkBlue, 2));
  p.setBrush(kYellow);
  p.drawPath(phone);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 60, 110));
  p.drawRoundedRect(QRectF(75, 37, 20, 22), 2, 2);
  p.setBrush(QColor(120, 200, 255));
  p.drawRect(QRectF(77, 39, 16, 9));
  p.setBrush(kDarkBlue);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) p.drawEllipse(QPointF(78 + col * 7, 65 + row * 6), 1.8, 1.8);
}

void paintTitle(QPainter& p) {
  p.setFont(font(34, true));
  const QString name = QString::fromUtf8("Мобильный каталог");
  p.setPen(QColor(0, 30, 70, 150));
  p.drawText(QPoint(124, 54), name);
  p.setPen(Qt::white);
  p.drawText(QPoint(122, 52), name);
  p.setFont(font(14, false, true));
  p.setPen(kYellow);
  p.drawText(QPoint(124, 80), QString::fromUtf8("Программы, игры, мелодии и инструкции для вашего телефона"));
}

void paintGlyphs(QPainter& p, QPoint origin) {
  // The minimise and close buttons, at 8, 11 and 27, 11 of the corner piece, 14 x 13 each.
  p.setRenderHint(QPainter::Antialiasing);
  for (const int left : {8, 27}) {
    const QRectF box(origin.x() + left + 0.5, origin.y() + 11.5, 13, 12);
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0, QColor(255, 228, 120));
    face.setColorAt(1, kYellow);
    p.setPen(QPen(kDarkBlue, 1));
    p.setBrush(face);
    p.drawRoundedRect(box, 3, 3);
    p.setPen(QPen(kDarkBlue, 2, Qt::SolidLine, Qt::RoundCap));
    if (left == 8) {
      p.drawLine(QPointF(box.left() + 3.5, box.bottom() - 3.5), QPointF(box.right() - 3.5, box.bottom() - 3.5));
    } else {
      p.drawLine(QPointF(box.left() + 3.5, box.top() + 3), QPointF(box.right() - 3.5, box.bottom() - 3));
      p.drawLine(QPointF(box.right() - 3.5, box.top() + 3), QPointF(box.left() + 3.5, box.bottom() - 3));
    }
  }
}

// A picture of the given size in the window's pixels, drawn at `scale` device pixels to each.
QImage canvas(int width, int height, int scale) {
  QImage image(width * scale, height * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  return image;
}

// Only the band shows: the content panel covers the rest of the window.
QImage header(int scale) {
  QImage image = canvas(800, 111, scale);
  image.fill(kRed);
  QPainter p(&image);
  paintHeaderBand(p, 800);
  paintLogo(p);
  paintTitle(p);
  paintGlyphs(p, QPoint(748, 0));
  return image;
}

// The wordmark on the content panel's background, cut out of the background drawn whole.
QImage wordmark(int scale) {
  QImage image = canvas(800, 489, scale);
  QPainter p(&image);
  main_window::paintContentBackdrop(p);
  // The publisher's wordmark, under the link area at 17, 456 (105 x 15).
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kYellow);
  p.drawEllipse(QPointF(23, 463.5), 5, 5);
  p.setBrush(kDarkBlue);
  p.drawEllipse(QPointF(23, 463.5), 2, 2);
  p.setFont(font(12, true));
  p.setPen(Qt::white);
  p.drawText(QRect(31, 456, 91, 15), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("МОБИДИСК"));
  p.end();
  const QRect tile = main_window::kWordmarkTile;
  QImage piece = image.copy(tile.x() * scale, tile.y() * scale, tile.width() * scale, tile.height() * scale);
  piece.setDevicePixelRatio(scale);
  return piece;
}

QPainterPath pill() {
  QPainterPath path;
  path.addRoundedRect(QRectF(1, 1.5, 172, 28), 14, 14);
  return path;
}

QImage rowButton(bool lit, int scale) {
  QImage image = canvas(174, 31, scale);
  image.fill(QColor(205, 20, 30));  // the content background behind the rounded ends
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient face(0, 1, 0, 30);
  face.setColorAt(0, QColor(255, 236, 150));
  face.setColorAt(0.45, kYellow);
  face.setColorAt(1, QColor(222, 160, 0));
  p.setPen(QPen(kDarkBlue, 1.5));
  p.setBrush(face);
  p.drawPath(pill());
  // A shine along the top half.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 70));
  p.drawRoundedRect(QRectF(6, 3.5, 162, 10), 5, 5);

  const QPointF bullet(15.5, 15.5);
  if (lit) {
    QRadialGradient ball(bullet, 9, QPointF(12.5, 11.5));
    ball.setColorAt(0, QColor(200, 235, 255));
    ball.setColorAt(0.35, QColor(70, 160, 240));
    ball.setColorAt(1, QColor(0, 50, 120));
    p.setPen(QPen(QColor(0, 40, 90), 1));
    p.setBrush(ball);
    p.drawEllipse(bullet, 9, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(QPointF(12.5, 11.5), 3, 2);
  } else {
    QRadialGradient dull(bullet, 8, QPointF(14, 13));
    dull.setColorAt(0, QColor(214, 160, 20));
    dull.setColorAt(1, QColor(160, 110, 0));
    p.setPen(QPen(QColor(130, 90, 0), 1));
    p.setBrush(dull);
    p.drawEllipse(bullet, 7, 7);
  }
  return image;
}

QImage corner(int scale) {
  QImage image;
  {
    QImage band = canvas(800, 111, scale);
    QPainter b(&band);
    paintHeaderBand(b, 800);
    b.end();
    image = band.copy(748 * scale, 0, 52 * scale, 41 * scale);
    image.setDevicePixelRatio(scale);
  }
  QPainter p(&image);
  paintGlyphs(p, QPoint(0, 0));
  return image;
}

// "name.png" at scale 1, "name@2x.png" at scale 2.
bool save(const QImage& image, const QString& folder, const char* name, int scale) {
  const QString path = folder + "/" + name + (scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale)) + ".png";
  if (image.save(path, "PNG", 9)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  for (const int scale : {1, 2}) {
    QImage marker = rowButton(true, scale).copy(0, 0, 28 * scale, 31 * scale);
    marker.setDevicePixelRatio(scale);
    const bool ok = save(header(scale), folder, "header", scale) && save(wordmark(scale), folder, "wordmark", scale) &&
                    save(rowButton(false, scale), folder, "row_button", scale) &&
                    save(marker, folder, "row_marker", scale) && save(corner(scale), folder, "corner", scale);
    if (!ok) return 1;
  }
  return 0;
}
