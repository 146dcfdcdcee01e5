/*
 * Reads an item's text on a pool of one thread through `answers_`, building the finished
 * ReaderDocument there, pictures included. `show` then opens a TextReader with it on the window
 * thread, or puts the fault word into the item's note. `read` sets the busy cursor and `show`
 * restores it, with `busyCursor_` keeping the two paired; the destructor restores it when no
 * answer came. While a reader is open, `read` does nothing.
 */
#include "main_window/window_reader.h"

#include <QApplication>

#include "disc/cp1251.h"
#include "picture/loaded_picture.h"
#include "text/html_bounds.h"
#include "text/picture_names.h"
#include "text/item_text.h"
#include "text/plain_html.h"

namespace main_window {
namespace {

// Pictures over 4 MiB are skipped unread.
constexpr uint64_t kMaxPictureBytes = uint64_t{4} << 20;
constexpr int kMaxPictures = 64;

// The text limit shown in MiB: a limit of 8388608 bytes, shifted right by 20, reads 8.
QString cutLine() { return QString::fromUtf8("[Файл длиннее %1 МБ: дальше не показано]").arg(text::kMaxTextBytes >> 20); }

// Reuses the UTF-16 code units as QChars with no conversion; both are 16 bits, so the sizes match.
QString qText(const std::u16string& text) { return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())); }

// The pictures the page names that lie in the item's folder, read through the disc; any other
// name shows nothing and is never looked for.
QHash<QString, QImage> folderPictures(const disc::Disc& disc, const std::string& folder, const QStringList& names,
                                      const std::stop_token& stop) {
  QHash<QString, QImage> pictures;
  for (const QString& name : names) {
    // Stop is checked before each picture; the cap counts only pictures inserted, not names
    // skipped.
    if (stop.stop_requested() || pictures.size() == kMaxPictures) break;
    const std::optional<std::string> path = text::folderPicturePath(name.toStdU16String());
    if (!path) continue;
    try {
      // Names are joined to the folder with a backslash and converted to cp1251 before the disc
      // resolves them.
      const disc::DiscPath file = disc.resolve(folder + '\\' + disc::utf8ToCp1251(*path));
      if (!file.isFile() || file.size > kMaxPictureBytes) continue;
      const QString found = QString::fromStdString(file.found);
      // Keyed by the name as the page spells it, so the document can match each image to its
      // reference.
      pictures.insert(name, picture::loadPicture(picture::JpegPicture::readBytes(disc, file, found), found, {}, {}, true).scaled);
    } catch (const std::exception&) {
      // a picture that cannot be shown is left out, as a browser leaves it
    }
  }
  return pictures;
}

// The page as the reader shows it: bounded, with a line for what was left out.
QString boundedPage(const std::u16string& html, bool cut) {
  // The notes follow the bounded page in a fixed order: nesting cut, length cut, then the file
  // cut.
  const text::BoundedHtml bounded = text::boundedHtml(html);
  QString page = qText(bounded.html);
  if (bounded.nestingCut) {
    page += QStringLiteral("<p>%1</p>").arg(QString::fromUtf8("[Разметка вложена глубже %1 уровней: лишние уровни не показаны]").arg(text::kMaxNesting));
  }
  if (bounded.lengthCut) {
    page += QStringLiteral("<p>%1</p>").arg(QString::fromUtf8("[Текст длиннее %1 абзацев: дальше не показано]").arg(text::kMaxBlocks));
  }
  if (cut) page += QStringLiteral("<p>%1</p>").arg(cutLine());
  return page;
}

}  // namespace

WindowReader::WindowReader(ItemHost& host, std::function<void()> opening)
    : host_(host), opening_(std::move(opening)), answers_([this](Answer answer) { show(std::move(answer)); }, &pool_) {
  // One thread, so only one read runs at a time.
  pool_.setMaxThreadCount(1);
}

WindowReader::~WindowReader() {
  if (busyCursor_) QApplication::restoreOverrideCursor();
}

void WindowReader::read(ListedItem item, const std::string& folder) {
  // `reader_` is a QPointer, so this blocks reads only until the open reader is destroyed.
  if (reader_) return;
  // The cursor is pushed once, however many reads are asked before an answer comes.
  if (!busyCursor_) QApplication::setOverrideCursor(Qt::BusyCursor);
  busyCursor_ = true;
  // The title is taken here on the window thread; the shared disc pointer keeps the disc alive
  // while the read runs.
  answers_.ask([item, title = host_.itemTitle(item), folder, disc = host_.sharedDisc()](std::stop_token stop) {
    Answer answer{.item = item, .content = {.title = title, .fileName = {}, .html = false, .document = {}}, .fault = {}, .detail = {}};
    try {
      text::ItemText read = text::readItemText(*disc, disc->resolve(folder), stop);
      // An overtaken read returns early and skips building a document.
      if (stop.stop_requested()) return answer;  // for nobody
      answer.content.fileName = QString::fromStdString(read.name);
      answer.content.html = read.html;
      // The document is built here, so that the window only lays it out.
      if (read.html) {
        const ReaderDocument::Held document = ReaderDocument::html(boundedPage(read.text, read.cut));
        // Releases the decoded text once the page holds its copy.
        read.text = std::u16string();
        // Pictures are looked up after the document is built, from the names the parsed page
        // holds.
        document->setPictures(folderPictures(*disc, folder, document->pictureNames(), stop));
        answer.content.document = document;
      } else {
        text::makeControlsVisible(read.text);
        QString text = qText(read.text);
        read.text = std::u16string();
        if (read.cut) text += QStringLiteral("\n\n") + cutLine();
        answer.content.document = ReaderDocument::plain(blocksOfLines(std::move(text)));
      }
      // Moves the document to the application's thread, where the reader uses it.
      answer.content.document->handOver(QCoreApplication::instance()->thread());
    } catch (const text::TextError& e) {
      answer.fault = QString::fromStdString(text::faultWord(e.kind()));
      answer.detail = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
      // Any other failure is reported with the Unreadable word.
      answer.fault = QString::fromStdString(text::faultWord(text::TextError::Kind::Unreadable));
      answer.detail = QString::fromUtf8(e.what());
    }
    return answer;
  });
}

void WindowReader::show(Answer answer) {
  // Restored at most once, for a fault and a text alike.
  if (std::exchange(busyCursor_, false)) QApplication::restoreOverrideCursor();
  if (!answer.fault.isEmpty()) {
    host_.noteItem(answer.item, answer.fault, answer.fault, answer.detail);
    return;
  }
  // Runs only when a reader opens, not when a fault is noted.
  if (opening_) opening_();
  reader_ = new TextReader(host_.window(), std::move(answer.content));
  QObject::connect(reader_, &QDialog::finished, &host_.window(), [this] {
    host_.window().activateWindow();
    host_.giveListTheFocus();
  });
  reader_->show();
}

}  // namespace main_window
