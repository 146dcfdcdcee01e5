#pragma once
// The reader: an item's own text (an article, a review, a readme) in a window of the design's
// look, modal over the main window and centred on it, captioned with the item's title. The text
// is in the window's font, wrapped, black on the panels' red, with the skinned scroll bar. Up,
// Down, Page Up, Page Down, Home, End and the wheel scroll it; Ctrl+A and Ctrl+C select and copy;
// Escape or Enter closes it.
//
// HTML is shown as formatted text and nothing more: its document reads no resource of its own
// (no file, no address, no style sheet); the pictures it shows are those handed in, read from the
// item's own folder beforehand; a link opens nothing; there is no script to run.
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QString>
#include <QUrl>

class QAbstractScrollArea;

namespace main_window {

// Plain text as the reader's document holds it: kLinesABlock lines to a block, broken where they
// were (U+2028), so that a text of a hundred thousand short lines is not a hundred thousand blocks
// of half a kilobyte each. What is shown and copied is the same.
inline constexpr int kLinesABlock = 16;
QString blocksOfLines(QString text);

class TextReader : public QDialog {
  Q_OBJECT
 public:
  struct Content {
    QString title;     // the item's
    QString fileName;  // the text file's, for the screen reader
    QString text;
    bool html = false;
    QHash<QUrl, QImage> pictures;  // by the address the HTML gives them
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
