#include "main_window/reader_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextObjectInterface>
#include <QThread>

#include <set>

namespace main_window {
namespace {

ReaderDocument::Held held(ReaderDocument* document) {
  // A view that took the document as its child deletes it; else the last holder does.
  return ReaderDocument::Held(document, [](ReaderDocument* d) {
    if (!d->parent()) delete d;
  });
}

// A picture of the page: the one handed in under its name, else nothing at all (Qt's own handler
// would load the name from the file system, and show a stand-in icon where that fails).
class PictureHandler : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
 public:
  using QObject::QObject;
  QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override {
    const QTextImageFormat image = format.toImageFormat();
    const QImage picture = static_cast<ReaderDocument*>(document)->picture(image.name());
    QSizeF size(image.hasProperty(QTextFormat::ImageWidth) ? image.width() : -1,
                image.hasProperty(QTextFormat::ImageHeight) ? image.height() : -1);
    if (picture.isNull()) return QSizeF(std::max(size.width(), 0.0), std::max(size.height(), 0.0));
    const QSizeF natural = picture.deviceIndependentSize();
    if (size.width() < 0 && size.height() < 0) return natural;
    if (size.width() < 0) size.setWidth(natural.height() > 0 ? natural.width() * size.height() / natural.height() : 0);
    if (size.height() < 0) size.setHeight(natural.width() > 0 ? natural.height() * size.width() / natural.width() : 0);
    return size;
  }
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int, const QTextFormat& format) override {
    const QImage picture = static_cast<ReaderDocument*>(document)->picture(format.toImageFormat().name());
    if (!picture.isNull()) painter->drawImage(rect, picture);
  }
};

}  // namespace

QString blocksOfLines(QString text) {
  int lines = 1;        // of the block so far
  qsizetype begun = 0;  // where the block began
  QString out;
  out.reserve(text.size() + text.size() / kBlockChars + 1);
  qsizetype copied = 0;
  for (qsizetype at = 0; at < text.size(); ++at) {
    QChar& c = text[at];
    if (c == QLatin1Char('\n')) {
      if (lines == kLinesABlock || at - begun >= kBlockChars) {
        lines = 1;
        begun = at + 1;
      } else {
        c = QChar::LineSeparator;
        ++lines;
      }
      continue;
    }
    if (at - begun < kBlockChars) continue;
    // A line too long for one block: it goes on in the next, from its last space where it has one.
    qsizetype cut = at;
    for (qsizetype k = at; k > at - kBlockChars / 2; --k) {
      if (text[k - 1] == QLatin1Char(' ') || text[k - 1] == QChar::LineSeparator) {
        cut = k;
        break;
      }
    }
    if (text[cut - 1] == QChar::LineSeparator) {
      text[cut - 1] = QLatin1Char('\n');  // the line's own break ends the block: no empty line after it
    } else {
      if (text[cut].isLowSurrogate()) --cut;
      out.append(QStringView(text).mid(copied, cut - copied));
      out.append(QLatin1Char('\n'));
      copied = cut;
    }
    begun = cut;
    lines = 1;
  }
  if (copied == 0) return text;
  out.append(QStringView(text).mid(copied));
  return out;
}

ReaderDocument::Held ReaderDocument::plain(const QString& blocks) {
  Held document = held(new ReaderDocument());
  document->setPlainText(blocks);
  return document;
}

ReaderDocument::Held ReaderDocument::html(const QString& page) {
  Held document = held(new ReaderDocument());
  document->setHtml(page);
  document->paragraphsOnly_ = document->characterCount() > kMaxFormattedChars;
  return document;
}

QStringList ReaderDocument::pictureNames() const {
  QStringList names;
  std::set<QString> seen;
  for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QString name = format.toImageFormat().name();
      if (seen.insert(name).second) names << name;
    }
  }
  return names;
}

void ReaderDocument::handOver(QThread* windowThread) { moveToThread(windowThread); }

void ReaderDocument::drawOwnPictures() { documentLayout()->registerHandler(QTextFormat::ImageObject, new PictureHandler(this)); }

QVariant ReaderDocument::loadResource(int type, const QUrl& name) {
  // Nothing is read: a picture is ours or nothing, and no style sheet or other resource is had.
  if (type == QTextDocument::ImageResource) {
    const auto found = pictures_.constFind(name.toString());
    if (found != pictures_.constEnd()) return *found;
  }
  return {};
}

}  // namespace main_window

#include "reader_document.moc"
