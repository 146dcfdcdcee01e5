#pragma once
// A filled rectangle with a 2-pixel border drawn inside its edges.
#include <QColor>
#include <QWidget>

namespace controls {

class FilledShape : public QWidget {
 public:
  FilledShape(QWidget* parent, QColor fill, QColor pen);
  QColor fill() const { return fill_; }
  QColor pen() const { return pen_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
  QColor pen_;
};

}  // namespace controls
