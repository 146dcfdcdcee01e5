#include "item_list/grid_widget.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include "controls/error_box.h"

namespace item_list {

GridWidget::GridWidget(QWidget* parent) : QWidget(parent) {
  registerInterface();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_KeyCompression, false);
}

void GridWidget::keyPressEvent(QKeyEvent* event) {
  event->accept();
  controls::guarded([&] { emit keyDown(event->key(), event->modifiers()); });
  const QString text = event->text();
  if (!text.isEmpty() && text.front().isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    controls::guarded([&] { emit textTyped(text); });
  }
}

void GridWidget::wheelEvent(QWheelEvent* event) {
  // One notch is 120; a touchpad sends parts of one.
  wheelRemainder_ += event->angleDelta().y();
  const int notches = wheelRemainder_ / 120;
  wheelRemainder_ -= notches * 120;
  if (notches != 0) controls::guarded([&] { emit wheelTurned(notches); });
  event->accept();
}

// Tab stays in the list: there is nothing else in the window to move the focus to.
bool GridWidget::focusNextPrevChild(bool) { return false; }

}  // namespace item_list
