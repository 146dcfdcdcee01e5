/*
 * Shows each widget's tool-tip, passed through text::plainAsHtml, for the time set by
 * setToolTipTime. The filter takes over the ToolTip event and calls QToolTip itself.
 */
#include "controls/tool_tip_time.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include "text/plain_html.h"

namespace controls {
namespace {
int gToolTipTime = 0;
}

void setToolTipTime(int milliseconds) { gToolTipTime = milliseconds; }
int toolTipTime() { return gToolTipTime; }

QString plainToolTip(const QString& text) { return QString::fromStdU16String(text::plainAsHtml(text.toStdU16String())); }

bool ToolTipTimeFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->toolTip().isEmpty()) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  // A time of 0 or less passes -1, which lets QToolTip pick its own duration from the text's
  // length.
  QToolTip::showText(help->globalPos(), plainToolTip(widget->toolTip()), widget, widget->rect(), gToolTipTime > 0 ? gToolTipTime : -1);
  return true;
}

}  // namespace controls
