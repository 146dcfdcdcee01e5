#pragma once
// The list's focus holder: a zero-width widget that takes the keyboard focus and hands keys and
// wheel turns on to the row model. To a screen reader it is the list, its lines the items.
#include <QList>
#include <QWidget>

namespace item_list {

class GridWidget : public QWidget {
  Q_OBJECT
 public:
  explicit GridWidget(QWidget* parent);

  // The list lines, top to bottom: the list's items for a screen reader.
  void setLines(const QList<QWidget*>& lines) { lines_ = lines; }
  const QList<QWidget*>& lines() const { return lines_; }

 signals:
  void keyDown(int key, Qt::KeyboardModifiers modifiers);
  // Positive: towards the top of the list.
  void wheelTurned(int notches);
  // Printable text typed without Ctrl or Alt, after its keyDown.
  void textTyped(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  static void registerInterface();

  QList<QWidget*> lines_;
  int wheelRemainder_ = 0;
};

}  // namespace item_list
