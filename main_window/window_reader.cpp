#include "main_window/window_reader.h"

#include <QApplication>

#include "disc/cp1251.h"
#include "main_window/disc_text.h"
#include "picture/loaded_picture.h"
#include "text/html_pictures.h"
#include "text/item_text.h"

namespace main_window {
namespace {

constexpr uint64_t kMaxPictureBytes = uint64_t{4} << 20;

QString qText(const std::u16string& text) { return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())); }

// The pictures of the HTML text that lie in the item's folder (a relative address, nothing above
// it), read through the disc; any other address shows nothing.
QHash<QUrl, QImage> folderPictures(const disc::Disc& disc, const std::string& folder, const std::u16string& html,
                                   const std::stop_token& stop) {
  QHash<QUrl, QImage> pictures;
  for (const std::u16string& source : text::pictureSources(html)) {
    if (stop.stop_requested()) break;
    const QUrl url(qText(source));
    const QString path = url.path().replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!url.isValid() || !url.scheme().isEmpty() || !url.host().isEmpty() || path.isEmpty() || path.startsWith(QLatin1Char('/')) ||
        path.contains(QLatin1Char(':')) || path.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
      continue;
    }
    try {
      const disc::DiscPath file = disc.resolve(folder + '\\' + disc::utf8ToCp1251(path.toStdString()));
      if (!file.isFile() || file.size > kMaxPictureBytes) continue;
      const QString name = QString::fromStdString(file.found);
      pictures.insert(url, picture::loadPicture(picture::JpegPicture::readBytes(disc, file, name), name, {}, {}, true).scaled);
    } catch (const std::exception&) {
      // a picture that cannot be shown is left out, as a browser leaves it
    }
  }
  return pictures;
}

}  // namespace

WindowReader::WindowReader(TForm1& form) : form_(form), answers_([this](Answer answer) { show(std::move(answer)); }, &pool_) {
  pool_.setMaxThreadCount(1);
}

WindowReader::~WindowReader() {
  if (busyCursor_) QApplication::restoreOverrideCursor();
}

void WindowReader::read(TForm1::ListedItem item, const std::string& folder) {
  if (reader_) return;
  if (!busyCursor_) QApplication::setOverrideCursor(Qt::BusyCursor);
  busyCursor_ = true;
  const QString title = discText(form_.catalogue_.Title(item.category, item.item));
  answers_.ask([item, title, folder, disc = form_.disc_](std::stop_token stop) {
    Answer answer{.item = item, .content = {.title = title, .fileName = {}, .text = {}, .html = false, .pictures = {}}, .fault = {}, .detail = {}};
    try {
      text::ItemText read = text::readItemText(*disc, disc->resolve(folder));
      answer.content.fileName = QString::fromStdString(read.name);
      answer.content.html = read.html;
      if (read.html) answer.content.pictures = folderPictures(*disc, folder, read.text, stop);
      answer.content.text = qText(read.text);
      read.text = std::u16string();
      if (read.cut) {
        const QString rest = QString::fromUtf8("[Файл длиннее 4 МБ: дальше не показано]");
        answer.content.text += read.html ? QStringLiteral("<p>%1</p>").arg(rest) : QStringLiteral("\n\n") + rest;
      }
      if (!read.html) answer.content.text = blocksOfLines(std::move(answer.content.text));
    } catch (const text::TextError& e) {
      answer.fault = QString::fromStdString(text::faultWord(e.kind()));
      answer.detail = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
      answer.fault = QString::fromStdString(text::faultWord(text::TextError::Kind::Unreadable));
      answer.detail = QString::fromUtf8(e.what());
    }
    return answer;
  });
}

void WindowReader::show(Answer answer) {
  if (std::exchange(busyCursor_, false)) QApplication::restoreOverrideCursor();
  if (!answer.fault.isEmpty()) {
    form_.showMelodyMark(answer.fault, answer.fault, answer.detail);
    form_.noteItem_ = answer.item;
    return;
  }
  form_.stopMelody();
  reader_ = new TextReader(form_, std::move(answer.content));
  QObject::connect(reader_, &QDialog::finished, &form_, [this] {
    form_.activateWindow();
    form_.giveListTheFocus();
  });
  reader_->show();
}

}  // namespace main_window
