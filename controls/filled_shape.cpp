#include "controls/filled_shape.h"

#include "controls/accessible_control.h"

#include <QMouseEvent>
#include <QPainter>

namespace controls {

FilledShape::FilledShape(QWidget* parent, QColor fill, QColor pen) : QWidget(parent), fill_(fill), pen_(pen) {
  // A shape takes the mouse's moves and does nothing with them, so the moves do not reach the
  // pictures behind it.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);  // it paints every pixel: nothing behind needs painting
  setDecorative(this);  // a frame drawn for the look
}

void FilledShape::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void FilledShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  constexpr int kPen = 2;
  painter.fillRect(rect(), pen_);
  painter.fillRect(rect().adjusted(kPen, kPen, -kPen, -kPen), fill_);
}

}  // namespace controls
