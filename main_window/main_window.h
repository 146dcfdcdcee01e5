#pragma once
// TForm1: the program's one main window. Borderless, fixed at 800 x 600, moved by its header
// band; its controls are built from the layout table in window_layout.cpp, and its handlers keep
// the names of the design.
#include <QPoint>
#include <QString>
#include <QWidget>

#include "main_window/window_controls.h"

namespace main_window {

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);

  const WindowControls& controls() const { return c_; }

  // The path of the full-size screenshot of the chosen item.
  QString ScreenshotFile;

  void Image4Click();
  // Closing the main window ends the program: it is the last window shown.
  void Image5Click();
  void ImageLinkClick();
  void PlaceTabs();

  void Timer1Timer();
  void Timer2Timer();
  void ppunkt2MouseMove();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void connectHandlers();
  bool onHeaderBand(QPoint windowPosition) const;
  void setTabColour(int tColour);

  WindowControls c_;
  // Set while the window follows the mouse itself, where the platform offers no system move.
  bool dragging_ = false;
  QPoint dragOffset_;
};

}  // namespace main_window
