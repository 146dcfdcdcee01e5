#pragma once
// The list's focus holder: a zero-width widget that takes the keyboard focus and hands keys and
// wheel turns on to the row model.
#include <QWidget>

namespace item_list {

class GridWidget : public QWidget {
  Q_OBJECT
 public:
  explicit GridWidget(QWidget* parent);

 signals:
  void keyDown(int key, Qt::KeyboardModifiers modifiers);
  // Positive: towards the top of the list.
  void wheelTurned(int notches);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  int wheelRemainder_ = 0;
};

}  // namespace item_list
