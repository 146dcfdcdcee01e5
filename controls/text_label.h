#pragma once
// A transparent text label: self-sizing to its caption (up to a maximum width) or of fixed size,
// optionally word-wrapped, with a cursor and a tool-tip text (its hint).
//
// Mouse events as the window expects them: `clicked` on the first release inside the label,
// `doubleClicked` on the second press (its release is no click), `mouseDown` on any press with
// any button, `mouseMoved` on every move, buttons held or not.
#include <QLabel>

#include "controls/accessible_control.h"

namespace controls {

class TextLabel : public QLabel, public AccessibleControl {
  Q_OBJECT
 public:
  explicit TextLabel(QWidget* parent, bool autoSize = true);

  // Sets the caption; a self-sizing label then takes the size of its text.
  void setCaption(const QString& caption);
  QString caption() const { return text(); }

  // The tool-tip text; screen readers read it as the label's description.
  void setHint(const QString& hint);
  QString hint() const { return toolTip(); }

  // A self-sizing label of one line height: only its width follows the caption.
  void setLineHeight(int pixels) { lineHeight_ = pixels; }

  void setFontColour(const QColor& colour);
  QColor fontColour() const;
  void setFontStyle(bool bold, bool underline = false);

 signals:
  void clicked();
  void doubleClicked();
  void mouseDown(Qt::MouseButton button);
  void mouseMoved();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 public:
  // Sizes a self-sizing label to its caption again, within its maximum width (after that changed).
  void fitToCaption();

 private:

  bool autoSize_;
  int lineHeight_ = 0;
  bool pressed_ = false;
  bool releaseEndsDoubleClick_ = false;
};

}  // namespace controls
