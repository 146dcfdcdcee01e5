#pragma once
// A scroll bar that settles its position when the mouse button is let go: a dragged thumb, and a
// press on the track, which pages the thumb (repeating while held) but chooses nothing until the
// release. The arrow buttons choose at once, repeating while held.
#include <QScrollBar>

namespace controls {

class ReleaseScrollBar : public QScrollBar {
  Q_OBJECT
 public:
  ReleaseScrollBar(Qt::Orientation orientation, QWidget* parent);

 signals:
  // The user chose this position.
  void positionChosen(int value);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pagingOnTrack_ = false;
};

}  // namespace controls
