#pragma once
// The reader: an item's own text (an article, a review, a readme) in a window of the design's
// look, modal over the main window and centred on it, captioned with the item's title. The text
// is in the window's font, wrapped, black on the panels' red, with the skinned scroll bar. Up,
// Down, Page Up, Page Down, Home, End and the wheel scroll it; Ctrl+A and Ctrl+C select and copy;
// Escape or Enter closes it.
//
// HTML is shown as formatted text and nothing more: its document reads no resource of its own
// (no file, no address, no style sheet); the pictures it shows are those handed in, read from the
// item's own folder beforehand; a link opens nothing; there is no script to run. The document
// comes built (reader_document.h): the window only lays it out, a piece at a time.
#include <QDialog>
#include <QString>

#include "main_window/reader_document.h"

class QAbstractScrollArea;

namespace main_window {

class TextReader : public QDialog {
  Q_OBJECT
 public:
  struct Content {
    QString title;     // the item's
    QString fileName;  // the text file's, for the screen reader
    bool html = false;
    ReaderDocument::Held document;  // on the window's thread
  };
  TextReader(QWidget& over, Content content);

  // What is shown, as plain text.
  QString shownText() const;
  QAbstractScrollArea* view() const { return view_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractScrollArea* view_;
};

}  // namespace main_window
