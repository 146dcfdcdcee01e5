/*
 * Mirrors the area's hidden vertical bar onto the outside bar. A range change copies the range and
 * steps across, and values are linked both ways, so moving either bar moves the other.
 */
#include "controls/scroll_box.h"

#include <QScrollBar>


namespace controls {

ScrollBox::ScrollBox(QWidget* parent, QScrollBar* bar) : QScrollArea(parent), bar_(bar) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  setFocusPolicy(Qt::NoFocus);
  bar_->hide();
  QScrollBar* own = verticalScrollBar();
  connect(own, &QScrollBar::rangeChanged, this, &ScrollBox::followRange);
  // setValue emits nothing when the value is already the same, so the two-way link settles after
  // one round instead of looping.
  connect(own, &QScrollBar::valueChanged, bar_, &QScrollBar::setValue);
  connect(bar_, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
}

void ScrollBox::followRange(int minimum, int maximum) {
  bar_->setRange(minimum, maximum);
  bar_->setPageStep(verticalScrollBar()->pageStep());
  bar_->setSingleStep(verticalScrollBar()->singleStep());
  bar_->setVisible(maximum > minimum);
}

}  // namespace controls
