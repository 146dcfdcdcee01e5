/*
 * Emits positionChosen only when the user settles. The constructor forwards each value change
 * unless a press on the track is paging the thumb; the release that ends such paging then emits
 * the final value once.
 */
#include "controls/release_scroll_bar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace controls {

ReleaseScrollBar::ReleaseScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  setTracking(false);  // a dragged thumb changes the value only where it is let go
  connect(this, &QAbstractSlider::valueChanged, this, [this](int value) {
    if (!pagingOnTrack_) emit positionChosen(value);
  });
}

void ReleaseScrollBar::mousePressEvent(QMouseEvent* event) {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QStyle::SubControl pressed =
      style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, event->position().toPoint(), this);
  // This is decided at each press, before the base class starts paging, so the value changes that
  // paging makes are held back from the start.
  pagingOnTrack_ = pressed == QStyle::SC_ScrollBarAddPage || pressed == QStyle::SC_ScrollBarSubPage;
  QScrollBar::mousePressEvent(event);
}

void ReleaseScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  QScrollBar::mouseReleaseEvent(event);
  if (!pagingOnTrack_ || event->buttons() != Qt::NoButton) return;
  pagingOnTrack_ = false;
  emit positionChosen(value());
}

}  // namespace controls
