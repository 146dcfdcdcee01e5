#pragma once
// How long a tool-tip stays up, for the whole program (0: Qt's own choice). An application event
// filter shows every tool-tip with that time, and as the plain text it is: a tool-tip says what a
// disc says (a title, a description, a suite's vendor), and Qt would take a string that looks like
// HTML for HTML, drawing pictures from any file it names.
#include <QObject>
#include <QString>

namespace controls {

void setToolTipTime(int milliseconds);
int toolTipTime();

// The rich text that shows `text` exactly as it is written, lines and spaces kept (text/plain_html.h).
QString plainToolTip(const QString& text);

class ToolTipTimeFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace controls
