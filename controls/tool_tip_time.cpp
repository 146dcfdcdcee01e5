#include "controls/tool_tip_time.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace controls {
namespace {
int gToolTipTime = 0;
}

void setToolTipTime(int milliseconds) { gToolTipTime = milliseconds; }
int toolTipTime() { return gToolTipTime; }

bool ToolTipTimeFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip || gToolTipTime <= 0) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->toolTip().isEmpty()) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  QToolTip::showText(help->globalPos(), widget->toolTip(), widget, widget->rect(), gToolTipTime);
  return true;
}

}  // namespace controls
