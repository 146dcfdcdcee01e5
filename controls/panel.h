#pragma once
// A plain panel with no bevel. It keeps the mouse presses made on it and on its children, so
// that they never reach the window behind (whose own area moves the window).
#include <QWidget>

namespace controls {

class Panel : public QWidget {
  Q_OBJECT
 public:
  explicit Panel(QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  static void registerInterface();
};

}  // namespace controls
