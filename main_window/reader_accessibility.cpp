/*
 * Exposes a reader view's text to assistive technology by wrapping the QAbstractScrollArea in an
 * accessible object that reports read-only, multi-line, selectable text and answers text, cursor,
 * selection and geometry queries. Each query reaches the editor behind the view through onEditor,
 * reading its document and text cursor afresh, so nothing is cached between calls. Offsets from a
 * client pass through bounded before use, and returned text has the document's separators turned
 * into line breaks one for one, so offsets still match the document.
 */
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "main_window/reader_view.h"

namespace main_window {
namespace {

// The separators of lines, blocks and frames a document keeps in its text, as the line break
// they stand for: one character for one, so every offset stays the document's.
QString withPlainBreaks(QString text) {
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1) c = QLatin1Char('\n');
  }
  return text;
}

class ReaderTextInterface : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ReaderTextInterface(QAbstractScrollArea* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

  // Text-interface requests get this object's QAccessibleTextInterface side; every other type
  // falls back to the widget's own handling.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
  }
  QString text(QAccessible::Text which) const override {
    // The Value is the whole text, from offset 0 to characterCount.
    if (which == QAccessible::Value) return text(0, characterCount());
    return QAccessibleWidget::text(which);
  }

  QString text(int startOffset, int endOffset) const override {
    QTextCursor range(document());
    range.setPosition(bounded(startOffset));
    range.setPosition(bounded(endOffset), QTextCursor::KeepAnchor);
    return withPlainBreaks(range.selectedText());
  }
  // QTextDocument counts one character more than it shows, its closing paragraph separator, so an
  // empty document reports 0 here.
  int characterCount() const override { return document()->characterCount() - 1; }

  int cursorPosition() const override { return cursor().position(); }
  void setCursorPosition(int position) override {
    QTextCursor at = cursor();
    at.setPosition(bounded(position));
    setCursor(at);
  }
  // At most one selection exists, the text cursor's own.
  int selectionCount() const override { return cursor().hasSelection() ? 1 : 0; }
  void selection(int index, int* startOffset, int* endOffset) const override {
    const QTextCursor at = cursor();
    *startOffset = index == 0 && at.hasSelection() ? at.selectionStart() : 0;
    *endOffset = index == 0 && at.hasSelection() ? at.selectionEnd() : 0;
  }
  // Adding replaces the single selection rather than keeping a second one.
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  void removeSelection(int) override {
    QTextCursor at = cursor();
    at.clearSelection();
    setCursor(at);
  }
  void setSelection(int, int startOffset, int endOffset) override {
    QTextCursor at = cursor();
    at.setPosition(bounded(startOffset));
    at.setPosition(bounded(endOffset), QTextCursor::KeepAnchor);
    setCursor(at);
  }

  QRect characterRect(int offset) const override {
    QTextCursor at(document());
    at.setPosition(bounded(offset));
    // cursorRect gives only a caret-wide rectangle, so its width is replaced below.
    QRect rect = onEditor(view(), [&](auto* editor) { return editor->cursorRect(at); });
    const QString letter = text(bounded(offset), bounded(offset + 1));
    // The width becomes the letter's advance in the view's font, or 1 at the end of the text where
    // no letter follows.
    rect.setWidth(letter.isEmpty() ? 1 : QFontMetrics(view()->font()).horizontalAdvance(letter));
    return QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint inside = view()->viewport()->mapFromGlobal(point);
    return onEditor(view(), [&](auto* editor) { return editor->cursorForPosition(inside).position(); });
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    // After the selection the cursor sits at endIndex, so ensureCursorVisible scrolls to the
    // substring's end.
    setSelection(0, startIndex, endIndex);
    onEditor(view(), [](auto* editor) { editor->ensureCursorVisible(); });
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = bounded(offset);
    return QString();
  }

 private:
  QAbstractScrollArea* view() const { return static_cast<QAbstractScrollArea*>(widget()); }
  QTextDocument* document() const { return onEditor(view(), [](auto* editor) { return editor->document(); }); }
  QTextCursor cursor() const { return onEditor(view(), [](auto* editor) { return editor->textCursor(); }); }
  void setCursor(const QTextCursor& at) { onEditor(view(), [&](auto* editor) { editor->setTextCursor(at); }); }
  // Each client offset is clamped to 0..characterCount: with 10 characters, -3 becomes 0 and 15
  // becomes 10.
  int bounded(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

}  // namespace

QAccessibleInterface* readerTextInterface(QAbstractScrollArea* view) { return new ReaderTextInterface(view); }

}  // namespace main_window
