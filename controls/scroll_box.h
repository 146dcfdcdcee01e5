#pragma once
// A borderless, transparent scroll area whose vertical scroll bar is a separate control placed
// beside it (the window's layout places the two apart). The bar follows the area's range and is
// shown exactly while there is something to scroll.
#include <QScrollArea>

class QScrollBar;

namespace controls {

class ScrollBox : public QScrollArea {
 public:
  ScrollBox(QWidget* parent, QScrollBar* bar);

 private:
  void followRange(int minimum, int maximum);
  QScrollBar* bar_;
};

}  // namespace controls
