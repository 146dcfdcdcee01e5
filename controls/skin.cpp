/*
 * Supplies one proxy style over Fusion that paints scroll bars itself: a rounded track, two arrow
 * buttons and a gradient thumb, all outlined in the border colour. Every other control and metric
 * goes to Fusion. The bar's thickness and least thumb length are overridden, and each part is
 * drawn where subControlRect places it, so the drawing matches where the base style hit-tests
 * presses.
 */
#include "controls/skin.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace controls {
namespace {

const QColor kTrack(190, 18, 26);
const QColor kBorder(0, 73, 142);
const QColor kYellowLight(255, 226, 110);
const QColor kYellow(251, 197, 6);
const QColor kYellowHover(255, 214, 60);

class SkinStyle : public QProxyStyle {
 public:
  SkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_ScrollBarExtent) return 15;
    if (metric == PM_ScrollBarSliderMin) return 20;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half-pixel insets put the one-pixel antialiased outline on whole pixels, so it is drawn
    // sharp rather than smeared across two.
    const QRectF track = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(kBorder);
    painter->setBrush(kTrack);
    painter->drawRoundedRect(track, 3, 3);

    const bool vertical = bar->orientation == Qt::Vertical;
    // The direction codes follow drawButton: a vertical bar gets up at the top and down at the
    // bottom, and a horizontal one gets left and right.
    drawButton(painter, subControlRect(control, bar, SC_ScrollBarSubLine, widget), vertical ? 0 : 3, bar, SC_ScrollBarSubLine);
    drawButton(painter, subControlRect(control, bar, SC_ScrollBarAddLine, widget), vertical ? 2 : 1, bar, SC_ScrollBarAddLine);
    // With nothing to scroll, no thumb is drawn, leaving only the track and the buttons.
    if (bar->maximum > bar->minimum) {
      const QRect handle = subControlRect(control, bar, SC_ScrollBarSlider, widget);
      // When activeSubControls names the thumb, its gradient ends in the lighter hover yellow.
      painter->setBrush(face(handle, bar->activeSubControls & SC_ScrollBarSlider, vertical));
      painter->drawRoundedRect(QRectF(handle).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    }
    painter->restore();
  }

 private:
  static QBrush face(const QRect& r, bool hover, bool vertical) {
    // The gradient runs across the bar's length: left to right on a vertical bar, top to bottom on
    // a horizontal one.
    QLinearGradient g(r.topLeft(), vertical ? r.topRight() : r.bottomLeft());
    g.setColorAt(0, kYellowLight);
    g.setColorAt(1, hover ? kYellowHover : kYellow);
    return g;
  }

  // `direction`: 0 up, 1 right, 2 down, 3 left.
  static void drawButton(QPainter* painter, const QRect& r, int direction, const QStyleOptionSlider* bar,
                         SubControl which) {
    if (r.isEmpty()) return;
    painter->setPen(kBorder);
    painter->setBrush(face(r, bar->activeSubControls & which, true));
    painter->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    const QPointF c = QRectF(r).center();
    QPainterPath arrow;
    // Here s is half the base: with s = 3.5, each triangle is 7 pixels across its base and 4.5
    // deep from base to tip.
    const qreal s = 3.5;
    switch (direction) {
      case 0: arrow.moveTo(c.x() - s, c.y() + s / 2); arrow.lineTo(c.x() + s, c.y() + s / 2); arrow.lineTo(c.x(), c.y() - s / 2 - 1); break;
      case 2: arrow.moveTo(c.x() - s, c.y() - s / 2); arrow.lineTo(c.x() + s, c.y() - s / 2); arrow.lineTo(c.x(), c.y() + s / 2 + 1); break;
      case 1: arrow.moveTo(c.x() - s / 2, c.y() - s); arrow.lineTo(c.x() - s / 2, c.y() + s); arrow.lineTo(c.x() + s / 2 + 1, c.y()); break;
      default: arrow.moveTo(c.x() + s / 2, c.y() - s); arrow.lineTo(c.x() + s / 2, c.y() + s); arrow.lineTo(c.x() - s / 2 - 1, c.y()); break;
    }
    arrow.closeSubpath();
    painter->setPen(Qt::NoPen);
    painter->setBrush(kBorder);
    painter->drawPath(arrow);
  }
};

}  // namespace

QStyle* skinStyle() {
  static SkinStyle* style = new SkinStyle;  // shared by every bar for the whole run
  return style;
}

}  // namespace controls
