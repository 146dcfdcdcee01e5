/*
 * Draws a frameless search line with a rule along its bottom and a status at its right end, and
 * sends list keys away from editing. setStatus widens the right text margin through statusWidth,
 * and paintEvent draws the status in that same room. Both measure with statusFont, so the room
 * always fits the drawn text.
 */
#include "controls/search_line.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace controls {
namespace {

constexpr int kStatusWidth = 150;  // at the least: the line's text keeps clear of it
constexpr int kStatusGap = 8;

}  // namespace

QFont SearchLine::statusFont() const {
  QFont small = font();
  small.setBold(false);
  small.setPixelSize(11);
  return small;
}

// The status's room, widened where the count in this font needs more: the text, however long or
// pasted, never runs under it.
int SearchLine::statusWidth() const {
  // For example, a status 200 pixels wide gets 208, while one 100 wide still gets the least width
  // of 150.
  return std::max(kStatusWidth, QFontMetrics(statusFont()).horizontalAdvance(status_) + kStatusGap);
}

SearchLine::SearchLine(QWidget* parent, const QColor& text, const QColor& rule) : QLineEdit(parent), rule_(rule) {
  setFrame(false);
  setAttribute(Qt::WA_MacShowFocusRect, false);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::transparent);
  colours.setColor(QPalette::Text, text);
  colours.setColor(QPalette::PlaceholderText, text.lighter(170));
  setPalette(colours);
  // The status starts empty, yet the least width is reserved already, so the text does not shift
  // when the first count arrives.
  setTextMargins(0, 0, kStatusWidth, 2);
  setAccessibleName(QString::fromUtf8("Поиск"));
}

void SearchLine::setStatus(const QString& status) {
  if (status == status_) return;
  status_ = status;
  setTextMargins(0, 0, statusWidth(), 2);
  setAccessibleDescription(status);
  QAccessibleEvent event(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
  update();
}

void SearchLine::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool control = event->modifiers() & Qt::ControlModifier;
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      emit listKey(key, event->modifiers());
      return;
    // Without Ctrl, these keys fall through to the base class and move the cursor within the text.
    case Qt::Key_Home:
    case Qt::Key_End:
      if (control) {
        emit listKey(key, event->modifiers());
        return;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit accepted();
      return;
    case Qt::Key_Escape:
      emit escaped();
      return;
    default:
      break;
  }
  QLineEdit::keyPressEvent(event);
}

void SearchLine::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  // The bottom two pixels hold the rule, which is why the margins keep 2 pixels free below and the
  // status is centred above them.
  painter.fillRect(0, height() - 2, width(), 2, rule_);
  if (status_.isEmpty()) return;
  painter.setFont(statusFont());
  painter.setPen(palette().color(QPalette::Text));
  const int room = statusWidth();
  painter.drawText(QRect(width() - room, 0, room, height() - 2), Qt::AlignRight | Qt::AlignVCenter, status_);
}

}  // namespace controls
