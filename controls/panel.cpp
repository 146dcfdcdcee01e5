/*
 * Registers the panel's accessible interface; presses are accepted, so they stop here.
 */
#include "controls/panel.h"

#include <QMouseEvent>

namespace controls {

Panel::Panel(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  registerInterface();
}

void Panel::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace controls
