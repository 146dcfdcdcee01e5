#include "controls/text_label.h"

#include <QMouseEvent>

#include "controls/error_box.h"

#include <algorithm>

namespace controls {

TextLabel::TextLabel(QWidget* parent, bool autoSize)
    : QLabel(parent), AccessibleControl(QAccessible::StaticText), autoSize_(autoSize) {
  registerInterface();
  setMouseTracking(true);
  setAutoFillBackground(false);
  setTextFormat(Qt::PlainText);
  setFocusPolicy(Qt::NoFocus);
  setContentsMargins(0, 0, 0, 0);
  setMargin(0);
  setIndent(0);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TextLabel::setCaption(const QString& caption) {
  if (caption == text()) return;  // the same text: no new fit, so a width of 0 given on purpose stays
  setText(caption);
  fitToCaption();
}

void TextLabel::fitToCaption() {
  if (!autoSize_) return;
  if (wordWrap()) {
    resize(width(), std::max(heightForWidth(width()), 0));
    return;
  }
  const int height = lineHeight_ > 0 ? lineHeight_ : sizeHint().height();
  // An empty caption measures as one space, so the label never vanishes by itself: whoever
  // wants it gone gives it width 0.
  resize(text().isEmpty() ? fontMetrics().horizontalAdvance(QLatin1Char(' ')) : sizeHint().width(), height);
}

void TextLabel::setHint(const QString& hint) {
  setToolTip(hint);
  setAccessibleDescription(hint);
}

void TextLabel::setFontColour(const QColor& colour) {
  if (fontColour() == colour) return;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, colour);
  setPalette(p);
}

QColor TextLabel::fontColour() const { return palette().color(QPalette::WindowText); }

void TextLabel::setFontStyle(bool bold, bool underline) {
  if (font().bold() == bold && font().underline() == underline) return;  // no new layout for nothing
  QFont f = font();
  f.setBold(bold);
  f.setUnderline(underline);
  setFont(f);
  // An empty caption keeps its width: a tab given width 0 stays out of reach.
  if (!text().isEmpty()) fitToCaption();
}

void TextLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  releaseEndsDoubleClick_ = false;
  event->accept();
  guarded([&] { emit mouseDown(event->button()); });
}

void TextLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (releaseEndsDoubleClick_) {
    releaseEndsDoubleClick_ = false;
    return;
  }
  if (click) guarded([this] { emit clicked(); });
}

void TextLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends this in place of the second press.
  guarded([&] { emit mouseDown(event->button()); });
  if (event->button() != Qt::LeftButton) return;
  releaseEndsDoubleClick_ = true;
  guarded([this] { emit doubleClicked(); });
}

void TextLabel::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  guarded([this] { emit mouseMoved(); });
}

}  // namespace controls
