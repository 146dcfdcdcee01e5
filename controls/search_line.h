#pragma once
// The search line: an editable text drawn as the tab strip's captions are (no frame, the tab
// captions' blue, an amber rule beneath), with the number of finds at its right end. The list's
// keys typed here act on the list; Enter and Escape are the window's to give a meaning.
#include <QLineEdit>
#include <QString>

namespace controls {

class SearchLine : public QLineEdit {
  Q_OBJECT
 public:
  SearchLine(QWidget* parent, const QColor& text, const QColor& rule);

  // What stands at the right end (the number of finds, or why there are none); a screen reader
  // hears it as the line's description.
  void setStatus(const QString& status);
  QString status() const { return status_; }

 signals:
  // Up, Down, Page Up, Page Down, and Home and End with Ctrl: the list moves.
  void listKey(int key, Qt::KeyboardModifiers modifiers);
  void accepted();
  void escaped();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont statusFont() const;
  int statusWidth() const;

  QColor rule_;
  QString status_;
};

}  // namespace controls
