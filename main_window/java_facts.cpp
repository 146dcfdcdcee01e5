#include "main_window/java_facts.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QLocale>

#include "catalog/content_paths.h"
#include "controls/panel.h"
#include "disc/disc_names.h"
#include "controls/tcolor.h"
#include "controls/text_label.h"
#include "main_window/design_font.h"
#include "main_window/note_look.h"
#include "java/midlet.h"
#include "text/plain_html.h"

namespace main_window {
namespace {

// At the foot of the thumbnail pane, inside its frame; the icon at its left.
const QRect kIcon(498, 240, 20, 20);
const QRect kLine(522, 240, 260, 20);
const int kIconAllocationMiB = 16;  // 2,048 x 2,048 pixels at 4 bytes

// A suite's own words as the line shows them and a screen reader hears them: a control character
// in a manifest is a visible sign, never sent on raw.
QString visible(const QString& words) { return QString::fromStdU16String(text::visibleControls(words.toStdU16String())); }

QString sizeText(uint64_t bytes) {
  if (bytes < 1024) return QString::fromUtf8("%1 байт").arg(bytes);
  return QString::fromUtf8("%1 КБ").arg(QLocale(QLocale::Russian).toString(static_cast<double>(bytes) / 1024.0, 'f', 1));
}

// A suite's icon, a PNG (the suite's reader keeps no other), read by Qt's own reader: with the
// format detected, every image plug-in would be loaded to be asked about it. Small enough for
// the line, whatever the file claims.
QImage iconImage(const std::string& png) {
  QByteArray data = QByteArray::fromRawData(png.data(), static_cast<qsizetype>(png.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, QByteArrayLiteral("png"));
  reader.setAutoDetectImageFormat(false);
  reader.setAllocationLimit(kIconAllocationMiB);
  return reader.read();
}

}  // namespace

JavaFacts::JavaFacts(ItemHost& host, const WindowControls& controls)
    : host_(host),
      controls_(controls),
      line_(new controls::TextLabel(controls.Panel1, false)),
      icon_(new QLabel(controls.Panel1)),
      answers_([this](Answer answer) { show(std::move(answer)); }, &pool_) {
  pool_.setMaxThreadCount(1);
  line_->setObjectName(QStringLiteral("JavaFacts"));
  line_->setFont(designFont(10, false));
  line_->setGeometry(kLine);
  line_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  line_->hide();
  icon_->setObjectName(QStringLiteral("JavaIcon"));
  icon_->setGeometry(kIcon);
  icon_->setAccessibleName(QString::fromUtf8("Значок программы"));
  icon_->hide();
}

JavaFacts::~JavaFacts() = default;

QString JavaFacts::line() const { return line_->isVisible() ? line_->caption() : QString(); }

void JavaFacts::itemChosen(bool paneShown) {
  const ListedItem chosen = host_.chosenItem();
  if (shown_ == chosen) return;
  hide();
  if (!catalog::isJavaCategory(chosen.category) || !paneShown) {
    answers_.cancel();
    return;
  }
  ask(chosen, false);
}

void JavaFacts::ask(ListedItem chosen, bool entries) {
  answers_.ask([chosen, title = host_.itemTitle(chosen), entries, disc = host_.sharedDisc(), folder = host_.chosenFolderPath()](std::stop_token stop) {
    Answer answer{.item = chosen, .suite = false, .line = {}, .details = {}, .fault = false, .icon = {}, .entriesChecked = entries,
                  .whole = false};
    try {
      const disc::DiscPath folderPath = disc->resolve(folder);
      const java::MidletFacts f = java::readMidlet(*disc, folderPath, {.icon = !entries, .entries = entries, .hash = true, .stop = stop});
      if (f.stopped) return answer;  // for nobody: another item is chosen, or the window closes
      if (f.jarName.empty()) {
        // A JAR a person sees in the folder, passed over because it leads elsewhere, is said so.
        if (const std::optional<disc::DiscEntry> passed = disc::firstFileEndingIn(disc->linksLeaving(folderPath), {".jar"})) {
          answer.suite = answer.fault = true;
          answer.line = QString::fromUtf8("JAR вне диска");
          answer.details = visible(QString::fromUtf8("Файл «%1» — ссылка за пределы диска: он не читается").arg(QString::fromStdString(passed->name)));
          return answer;
        }
      }
      answer.suite = f.any();
      answer.whole = !f.sha1.empty();
      QStringList facts;
      const QString name = QString::fromStdString(f.name);
      if (!name.isEmpty() && name.compare(title, Qt::CaseInsensitive) != 0) facts << name;
      for (const std::string* s : {&f.vendor, &f.version, &f.profile}) {
        if (!s->empty()) facts << QString::fromStdString(*s);
      }
      if (!f.jarName.empty()) facts << sizeText(f.jarBytes);
      answer.line = facts.join(QString::fromUtf8(" · "));
      QStringList details = facts;
      if (!f.screen.empty()) details << QString::fromUtf8("экран %1").arg(QString::fromStdString(f.screen));
      if (!f.sha1.empty()) details << QStringLiteral("SHA-1 ") + QString::fromStdString(f.sha1);
      for (const java::JavaFault& fault : f.faults) details << QString::fromStdString(fault.words);
      answer.details = details.join(QLatin1Char('\n'));
      if (!f.faults.empty()) {
        answer.fault = true;
        answer.line = QString::fromStdString(f.faults.front().words);
      }
      if (!f.icon.empty()) answer.icon = iconImage(f.icon);
    } catch (const std::exception& e) {
      answer.suite = true;
      answer.fault = true;
      answer.line = QString::fromUtf8("Файлы программы не читаются");
      answer.details = QString::fromUtf8(e.what());
    }
    answer.line = visible(answer.line);
    answer.details = visible(answer.details);
    return answer;
  });
}

void JavaFacts::show(Answer answer) {
  if (host_.chosenItem() != answer.item || !answer.suite || answer.line.isEmpty()) return;
  shown_ = answer.item;
  if (!answer.entriesChecked && answer.whole) ask(answer.item, true);  // the CRC pass, now that the line shows
  line_->setStyleSheet(noteStyleSheet(answer.fault ? QColor(Qt::white) : controls::tColor(kAmber)));  // a fault in white
  line_->setCaption(answer.fault ? QString::fromUtf8("⚠ ") + answer.line : answer.line);
  line_->setHint(answer.details);
  line_->setAccessibleName(QString::fromUtf8("О программе: ") + answer.line);
  line_->raise();
  line_->show();
  host_.placeItemNote();
  // A screen reader hears it with the item's description.
  controls_.LabelAbout->setAccessibleDescription(answer.line);
  if (!answer.icon.isNull()) {  // the CRC pass's answer leaves the icon shown
    icon_->setPixmap(QPixmap::fromImage(answer.icon.scaled(kIcon.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    icon_->raise();
    icon_->show();
  }
}

void JavaFacts::hide() {
  shown_.reset();
  line_->hide();
  icon_->hide();
  host_.placeItemNote();
  controls_.LabelAbout->setAccessibleDescription(QString());
}

}  // namespace main_window
