#pragma once
// How long a tool-tip stays up, for the whole program (0: Qt's own choice). An application event
// filter shows every tool-tip with that time.
#include <QObject>

namespace controls {

void setToolTipTime(int milliseconds);
int toolTipTime();

class ToolTipTimeFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace controls
