#include "main_window/content_backdrop.h"

#include <QLinearGradient>

namespace main_window {

void paintContentBackdrop(QPainter& painter) {
  painter.save();
  QLinearGradient red(0, 0, 800, 489);
  red.setColorAt(0, QColor(205, 20, 30));
  red.setColorAt(1, QColor(168, 10, 20));
  painter.fillRect(QRect(0, 0, 800, 489), red);
  // The header's lower edge runs on along the top.
  QLinearGradient shade(0, 0, 0, 10);
  shade.setColorAt(0, QColor(80, 20, 0, 170));
  shade.setColorAt(1, QColor(80, 20, 0, 0));
  painter.fillRect(0, 0, 800, 10, shade);
  // A faint disc behind the menu.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 14));
  painter.drawEllipse(QPointF(92, 380), 150, 150);
  painter.setBrush(QColor(255, 255, 255, 10));
  painter.drawEllipse(QPointF(92, 380), 60, 60);
  painter.restore();
}

}  // namespace main_window
