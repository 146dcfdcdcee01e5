#pragma once
// The reader's document, built and filled off the window thread and then handed to it: a plain
// text (kLinesABlock lines to a block, no block longer than kBlockChars) or a page of HTML that
// reads nothing of its own. Every picture the page names is answered from the pictures handed in
// (those of the item's own folder, read beforehand) or shown as nothing: neither the document
// nor its layout ever opens a file or an address, whatever the page names, since Qt's own
// picture handling (which falls back to loading the name from the file system) is replaced.
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <memory>

class QThread;

namespace main_window {

// Plain text as the reader's document holds it: kLinesABlock lines to a block, broken where they
// were (U+2028), so that a text of a hundred thousand short lines is not a hundred thousand blocks
// of half a kilobyte each; and no block longer than about kBlockChars, so that no block's layout
// holds the window up (a longer line goes on in a block of its own, from a space where there is
// one). What is shown is the same.
inline constexpr int kLinesABlock = 16;
// A page longer than this (in characters) is shown as its paragraphs alone, with their letters'
// look and their pictures but no tables, lists or margins: a page's layout is made a growing piece
// at a time, and past this the pieces hold the window up longer than a frame. A text's layout (the
// plain one) is made only where it is shown, however long the text.
inline constexpr int kMaxFormattedChars = 64 * 1024;
inline constexpr qsizetype kBlockChars = 4096;
QString blocksOfLines(QString text);

class ReaderDocument : public QTextDocument {
 public:
  // A document of no thread's window: made on a worker, then moved to `windowThread` by
  // handOver(). It is deleted with the view that takes it as its child, or by whoever holds it
  // last where no view took it.
  using Held = std::shared_ptr<ReaderDocument>;
  static Held plain(const QString& blocks);
  static Held html(const QString& page);

  // Whether a view lays it out as a plain text's paragraphs (a plain text, or a page too long to be
  // laid out whole).
  bool paragraphsOnly() const { return paragraphsOnly_; }
  // The pictures the page names, as it names them (entities decoded by Qt's reading of the page).
  QStringList pictureNames() const;
  void setPictures(QHash<QString, QImage> pictures) { pictures_ = std::move(pictures); }
  QImage picture(const QString& name) const { return pictures_.value(name); }
  // Moves the document to the window's thread; called on the thread that made it.
  void handOver(QThread* windowThread);
  // On the window's thread, before a view shows it: its pictures drawn by us alone.
  void drawOwnPictures();

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  ReaderDocument() = default;
  QHash<QString, QImage> pictures_;
  bool paragraphsOnly_ = true;
};

}  // namespace main_window
