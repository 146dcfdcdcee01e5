#pragma once
// The reader's view is a QTextEdit for a formatted page and a QPlainTextEdit for the rest; both
// are driven through the same calls.
#include <QAbstractScrollArea>
#include <QAccessibleInterface>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace main_window {

// `act` on the view as the editor it is.
template <typename View, typename Act>
auto onEditor(View* view, Act act) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(view)) return act(plain);
  return act(static_cast<QTextEdit*>(view));
}

// What a screen reader is told of the reader's view: its text with plain line breaks (the
// document holds several lines to a block, parted by U+2028, and its blocks by U+2029), the
// caret, the selection, where a letter stands. Nothing of it changes what the view shows.
QAccessibleInterface* readerTextInterface(QAbstractScrollArea* view);

}  // namespace main_window
