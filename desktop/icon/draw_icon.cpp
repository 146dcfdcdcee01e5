// draw_icon FOLDER: draws the program's icon as disc-catalog.svg and as disc-catalog-N.png for
// N = 48, 128, 256. One list of shapes serves both, so the vector and the pixel icons agree.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <vector>

namespace {

constexpr int kUnits = 256;  // the drawing's own size

struct Shape {
  enum Kind { RoundedRect, Circle } kind;
  QRectF box;      // for a circle: its bounding square
  qreal radius;    // corner radius of a rectangle
  QColor fill;
  QColor pen;      // no pen where invalid
  qreal penWidth;
};

const QColor kRed(237, 27, 35);
const QColor kYellow(251, 197, 6);
const QColor kBlue(0, 73, 142);
const QColor kLightBlue(73, 168, 237);
const QColor kSilver(222, 228, 236);

std::vector<Shape> icon() {
  auto circle = [](qreal cx, qreal cy, qreal r, QColor fill, QColor pen = {}, qreal width = 0) {
    return Shape{Shape::Circle, QRectF(cx - r, cy - r, 2 * r, 2 * r), 0, fill, pen, width};
  };
  return {
      {Shape::RoundedRect, QRectF(12, 12, 232, 232), 44, kRed, kBlue, 10},
      circle(112, 118, 82, kSilver, kBlue, 6),
      circle(112, 118, 56, QColor(200, 210, 224)),
      circle(112, 118, 28, kYellow, kBlue, 4),
      circle(112, 118, 9, kRed),
      {Shape::RoundedRect, QRectF(150, 120, 70, 112), 12, kBlue, {}, 0},
      {Shape::RoundedRect, QRectF(159, 132, 52, 62), 4, kLightBlue, {}, 0},
      circle(185, 213, 8, kYellow),
  };
}

QString svgColour(const QColor& c) { return c.name(QColor::HexRgb); }

QByteArray svg(const std::vector<Shape>& shapes) {
  QString out = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n")
                    .arg(kUnits);
  for (const Shape& s : shapes) {
    const QString stroke = s.pen.isValid() ? QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"").arg(svgColour(s.pen)).arg(s.penWidth)
                                           : QString();
    if (s.kind == Shape::Circle) {
      out += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"%5/>\n")
                 .arg(s.box.center().x()).arg(s.box.center().y()).arg(s.box.width() / 2).arg(svgColour(s.fill), stroke);
    } else {
      out += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"%7/>\n")
                 .arg(s.box.x()).arg(s.box.y()).arg(s.box.width()).arg(s.box.height()).arg(s.radius)
                 .arg(svgColour(s.fill), stroke);
    }
  }
  out += QStringLiteral("</svg>\n");
  return out.toUtf8();
}

QImage png(const std::vector<Shape>& shapes, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(qreal(size) / kUnits, qreal(size) / kUnits);
  for (const Shape& s : shapes) {
    painter.setPen(s.pen.isValid() ? QPen(s.pen, s.penWidth) : QPen(Qt::NoPen));
    painter.setBrush(s.fill);
    if (s.kind == Shape::Circle) {
      painter.drawEllipse(s.box);
    } else {
      painter.drawRoundedRect(s.box, s.radius, s.radius);
    }
  }
  return image;
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_icon FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const std::vector<Shape> shapes = icon();
  QFile vector(folder + QStringLiteral("/disc-catalog.svg"));
  if (!vector.open(QIODevice::WriteOnly) || vector.write(svg(shapes)) < 0) return 1;
  for (const int size : {48, 128, 256}) {
    if (!png(shapes, size).save(folder + QStringLiteral("/disc-catalog-%1.png").arg(size))) return 1;
  }
  return 0;
}
