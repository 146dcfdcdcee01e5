#include "controls/filled_shape.h"

#include <QPainter>

namespace controls {

FilledShape::FilledShape(QWidget* parent, QColor fill, QColor pen) : QWidget(parent), fill_(fill), pen_(pen) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);  // it paints every pixel: nothing behind needs painting
}

void FilledShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  constexpr int kPen = 2;
  painter.fillRect(rect(), pen_);
  painter.fillRect(rect().adjusted(kPen, kPen, -kPen, -kPen), fill_);
}

}  // namespace controls
